#include "TSpeedButton.h"
#include "Unicode.h"
#include "Win32Painted.h"

#include <oleacc.h>
#include <uxtheme.h>
#include <vssym32.h>

namespace {

// A push button that the form paints in the system's visual style, or in
// the classic look where visual styles are off. It has no window, so it
// never takes the keyboard focus: clicking it leaves the focus, and any text
// being typed, where they were. It clicks on a release over itself after a
// press on it.
class Win32SpeedButton : public Win32Painted<SpeedButtonDriver>
{
public:
    explicit Win32SpeedButton(TSpeedButton &button) : Win32Painted(button), m_button(button) {}

    void setCaption(const std::string &caption) override
    {
        m_text = widened(caption);
        repaint();
    }

    void paint(BackBuffer &buffer) override
    {
        HDC dc = buffer.dc();
        RECT place = placeOnForm();
        const bool down = m_pressed && m_pointerInside;
        HTHEME theme = IsAppThemed() ? OpenThemeData(form().window(), L"BUTTON") : nullptr;
        if (theme) {
            const int state = down ? PBS_PRESSED : m_hot ? PBS_HOT : PBS_NORMAL;
            DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &place, nullptr);
            CloseThemeData(theme);
        } else {
            DrawFrameControl(dc, &place, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
            if (down)
                OffsetRect(&place, 1, 1);
        }
        buffer.text(m_text, place, form().font(), GetSysColor(COLOR_BTNTEXT),
                    DT_CENTER | DT_VCENTER);
    }

    long accessibleRole() const override { return ROLE_SYSTEM_PUSHBUTTON; }
    std::wstring accessibleName() const override
    {
        return widened(m_button.NameForScreenReaders());
    }
    std::wstring defaultAction() const override { return L"Press"; }
    // As a click on it.
    void doDefaultAction() override { m_button.Click(); }

    void pointerPressed(WPARAM, POINT) override
    {
        m_pressed = true;
        m_pointerInside = true;
        repaint();
    }

    void pointerMoved(WPARAM, POINT at) override
    {
        if (m_pressed && contains(at) != m_pointerInside) {
            m_pointerInside = !m_pointerInside;
            repaint();
        }
    }

    void pointerReleased(WPARAM, POINT at) override
    {
        const bool click = m_pressed && contains(at);
        m_pressed = false;
        repaint();
        if (click)
            m_button.Click();
    }

    void pointerLost() override
    {
        m_pressed = false;
        repaint();
    }

    void hovered(bool over) override
    {
        m_hot = over;
        repaint();
    }

private:
    TSpeedButton &m_button;
    std::wstring m_text;
    bool m_pressed = false;
    bool m_pointerInside = false;
    bool m_hot = false;
};

} // namespace

std::unique_ptr<SpeedButtonDriver> newSpeedButtonDriver(TSpeedButton &button)
{
    return std::make_unique<Win32SpeedButton>(button);
}
