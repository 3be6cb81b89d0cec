#include "TLabel.h"
#include "Unicode.h"
#include "Win32Painted.h"

#include <oleacc.h>

namespace {

// A line of text that the form paints in its font and the system's window
// text colour, on whatever lies beneath it, as the Linux label does. A press
// on it holds the pointer until release, so a drag that begins on the label
// never paints the map.
class Win32Label : public Win32Painted<LabelDriver>
{
public:
    explicit Win32Label(TLabel &label) : Win32Painted(label), m_label(label) {}

    void setCaption(const std::string &caption) override
    {
        m_text = widened(caption);
        repaint();
    }

    // The text's advance and the font's line height, as the designed size.
    void fitToText() override
    {
        HDC dc = GetDC(form().window());
        HGDIOBJ before = SelectObject(dc, form().font());
        SIZE extent{};
        GetTextExtentPoint32W(dc, m_text.c_str(), int(m_text.size()), &extent);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, before);
        ReleaseDC(form().window(), dc);
        const TRect place = bounds();
        const auto designed = [this](int device) {
            return -toDesigned(-device, density()); // rounded up: the whole text shows
        };
        setBounds({place.Left, place.Top, place.Left + designed(extent.cx),
                   place.Top + designed(metrics.tmHeight)});
    }

    void setFocusControl(TControl *) override {}

    // The form's font or density changed, and with it the label's font.
    void rescale() override
    {
        Win32Painted::rescale();
        m_label.FontChanged();
    }

    long accessibleRole() const override { return ROLE_SYSTEM_STATICTEXT; }
    std::wstring accessibleName() const override { return widened(m_label.NameForScreenReaders()); }

    void paint(BackBuffer &buffer) override
    {
        buffer.text(m_text, placeOnForm(), form().font(), GetSysColor(COLOR_WINDOWTEXT),
                    DT_LEFT | DT_TOP);
    }

private:
    TLabel &m_label;
    std::wstring m_text;
};

} // namespace

std::unique_ptr<LabelDriver> newLabelDriver(TLabel &label)
{
    return std::make_unique<Win32Label>(label);
}
