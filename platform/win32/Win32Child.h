/*
 * Makes the control's window with no size, ties it to its form and gives it the form's font.
 * setBounds then stores the designed place, and place() moves the window there in device pixels;
 * rescale repeats the font and the move from the stored bounds.
 */
#pragma once

#include "FormChild.h"
#include "Win32Control.h"

// A control's window on its form: the form's child, kept at the control's
// place in designed pixels and scaled to the form's density.
template <class Driver> class Win32Child : public Win32Control<Driver, FormChild>
{
    using Base = Win32Control<Driver, FormChild>;

public:
    using Base::window;

    Win32Child(TControl &control, const wchar_t *windowClass, DWORD style, DWORD exStyle = 0)
        : Base(control)
    {
        this->setWindow(CreateWindowExW(
            exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
            form().window(), reinterpret_cast<HMENU>(INT_PTR(Win32Form::nextControlId())),
            GetModuleHandleW(nullptr), nullptr));
        attachFormChild(window(), this);
        SendMessageW(window(), WM_SETFONT, reinterpret_cast<WPARAM>(form().font()), FALSE);
    }
    ~Win32Child() override
    {
        // Destroying the form's window destroys its children too, so the handle may already be
        // dead here.
        if (IsWindow(window())) {
            detachFormChild(window());
            DestroyWindow(window());
        }
    }

    void setBounds(const TRect &bounds) override
    {
        this->keepBounds(bounds);
        place();
    }
    void rescale() override
    {
        // FALSE asks for no redraw yet: the InvalidateRect below brings it once the window stands
        // in its new place.
        SendMessageW(window(), WM_SETFONT, reinterpret_cast<WPARAM>(form().font()), FALSE);
        place();
        InvalidateRect(window(), nullptr, TRUE);
    }

protected:
    using Base::form;

    virtual void place(UINT extraFlags = 0)
    {
        const RECT r = this->deviceBounds();
        SetWindowPos(window(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | extraFlags);
    }
};
