#include "TLabel.h"
#include "Unicode.h"
#include "Win32Child.h"

#include <commctrl.h>

namespace {

// A STATIC control. It takes the presses on it and holds the pointer until
// release, so a drag that begins on the label never paints the map.
class Win32Label : public Win32Child<LabelDriver>
{
public:
    explicit Win32Label(TLabel &label)
        : Win32Child(label, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY), m_label(label)
    {
        SetWindowSubclass(window(), holdPointer, 0, 0);
    }
    ~Win32Label() override { RemoveWindowSubclass(window(), holdPointer, 0); }

    void setCaption(const std::string &caption) override
    {
        SetWindowTextW(window(), widened(caption).c_str());
    }

    // The text's advance and the font's line height, as the designed size.
    void fitToText() override
    {
        const std::wstring text = widened(m_label.Caption());
        HDC dc = GetDC(window());
        HGDIOBJ before = SelectObject(dc, form().font());
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, before);
        ReleaseDC(window(), dc);
        const TRect place = bounds();
        const auto designed = [this](int device) {
            return -toDesigned(-device, dpi()); // rounded up: the whole text shows
        };
        setBounds({place.Left, place.Top, place.Left + designed(extent.cx),
                   place.Top + designed(metrics.tmHeight)});
    }

    void setFocusControl(TControl *) override {} // the form stacks the label above it

    void rescale() override
    {
        Win32Child::rescale();
        if (m_label.AutoSize())
            fitToText();
    }

private:
    static LRESULT CALLBACK holdPointer(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                        DWORD_PTR)
    {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
            SetCapture(window);
        else if (message == WM_LBUTTONUP && GetCapture() == window)
            ReleaseCapture();
        return DefSubclassProc(window, message, w, l);
    }

    TLabel &m_label;
};

} // namespace

std::unique_ptr<LabelDriver> newLabelDriver(TLabel &label)
{
    return std::make_unique<Win32Label>(label);
}
