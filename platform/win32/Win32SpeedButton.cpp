#include "TSpeedButton.h"
#include "Unicode.h"
#include "Win32Child.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {

// A push BUTTON that never takes the keyboard focus: a BUTTON focuses itself
// on a press, so the press, the tracking and the release are handled here,
// leaving the focus, and any text being typed, where they were.
class Win32SpeedButton : public Win32Child<SpeedButtonDriver>
{
public:
    explicit Win32SpeedButton(TSpeedButton &button)
        : Win32Child(button, L"BUTTON", BS_PUSHBUTTON), m_button(button)
    {
        SetWindowSubclass(window(), clickWithoutFocus, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    ~Win32SpeedButton() override { RemoveWindowSubclass(window(), clickWithoutFocus, 0); }

    void setCaption(const std::string &caption) override
    {
        SetWindowTextW(window(), widened(caption).c_str());
    }

private:
    static bool pointerInside(HWND window, LPARAM l)
    {
        RECT client;
        GetClientRect(window, &client);
        const POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        return PtInRect(&client, at);
    }

    static LRESULT CALLBACK clickWithoutFocus(HWND window, UINT message, WPARAM w, LPARAM l,
                                              UINT_PTR, DWORD_PTR self)
    {
        auto *button = reinterpret_cast<Win32SpeedButton *>(self);
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetCapture(window);
            SendMessageW(window, BM_SETSTATE, TRUE, 0);
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == window)
                SendMessageW(window, BM_SETSTATE, pointerInside(window, l), 0);
            break; // the visual style's hover tracking goes on
        case WM_LBUTTONUP:
            if (GetCapture() == window) {
                ReleaseCapture();
                if (pointerInside(window, l))
                    button->m_button.Click();
            }
            return 0;
        case WM_CAPTURECHANGED:
            SendMessageW(window, BM_SETSTATE, FALSE, 0);
            break;
        }
        return DefSubclassProc(window, message, w, l);
    }

    TSpeedButton &m_button;
};

} // namespace

std::unique_ptr<SpeedButtonDriver> newSpeedButtonDriver(TSpeedButton &button)
{
    return std::make_unique<Win32SpeedButton>(button);
}
