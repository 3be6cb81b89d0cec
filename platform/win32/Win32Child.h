#pragma once

#include "Dpi.h"
#include "FormChild.h"
#include "TControl.h"
#include "TForm.h"
#include "Win32Form.h"

#include <windows.h>

// A control's window on its form: the form's child, kept at the control's
// place in designed pixels and scaled to the form's density.
template <class Driver> class Win32Child : public Driver, public FormChild
{
public:
    Win32Child(TControl &control, const wchar_t *windowClass, DWORD style, DWORD exStyle = 0)
        : m_control(control), m_form(static_cast<Win32Form &>(control.Owner().Driver()))
    {
        m_window = CreateWindowExW(
            exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
            m_form.window(), reinterpret_cast<HMENU>(INT_PTR(Win32Form::nextControlId())),
            GetModuleHandleW(nullptr), nullptr);
        attachFormChild(m_window, this);
        SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_form.font()), FALSE);
        m_form.adopt(this);
    }
    ~Win32Child() override
    {
        m_form.release(this);
        if (IsWindow(m_window)) {
            detachFormChild(m_window);
            DestroyWindow(m_window);
        }
    }
    Win32Child(const Win32Child &) = delete;
    Win32Child &operator=(const Win32Child &) = delete;

    HWND window() const override { return m_window; }
    TControl &control() const override { return m_control; }
    TRect bounds() const override { return m_bounds; }
    void setBounds(const TRect &bounds) override
    {
        m_bounds = bounds;
        place();
    }
    // A windowed control's window text is what it shows, and screen readers
    // read that.
    void setAccessibleName(const std::string &) override {}
    void rescale() override
    {
        SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_form.font()), FALSE);
        place();
        InvalidateRect(m_window, nullptr, TRUE);
    }

protected:
    Win32Form &form() const { return m_form; }
    Density dpi() const { return m_form.dpi(); }
    RECT deviceBounds() const { return toDevice(m_bounds, dpi()); }
    virtual void place(UINT extraFlags = 0)
    {
        const RECT r = deviceBounds();
        SetWindowPos(m_window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | extraFlags);
    }

private:
    TControl &m_control;
    Win32Form &m_form;
    HWND m_window = nullptr;
    TRect m_bounds;
};
