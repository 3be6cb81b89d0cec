#pragma once

#include "Dpi.h"
#include "PaintedControl.h"
#include "TControl.h"
#include "TForm.h"
#include "Win32Form.h"

#include <windows.h>

// A painted control's driver: its place in designed pixels, scaled to the
// form's density, and the form's repainting of that place when it changes.
template <class Driver> class Win32Painted : public Driver, public PaintedControl
{
public:
    explicit Win32Painted(TControl &control)
        : m_control(control), m_form(static_cast<Win32Form &>(control.Owner().Driver()))
    {
        m_form.adopt(this);
    }
    ~Win32Painted() override { m_form.release(this); }
    Win32Painted(const Win32Painted &) = delete;
    Win32Painted &operator=(const Win32Painted &) = delete;

    TControl &control() const override { return m_control; }
    RECT placeOnForm() const override { return toDevice(m_bounds, dpi()); }
    TRect bounds() const override { return m_bounds; }
    void setBounds(const TRect &bounds) override
    {
        const RECT before = placeOnForm();
        m_bounds = bounds;
        m_form.repaint(before);
        m_form.repaint(placeOnForm());
    }
    // A screen reader learns a painted control's name from the form.
    void setAccessibleName(const std::string &) override {}
    void rescale() override { repaint(); }

protected:
    Win32Form &form() const { return m_form; }
    Density dpi() const { return m_form.dpi(); }
    void repaint() const { m_form.repaint(placeOnForm()); }
    // A point of the client area as designed pixels relative to the
    // control's top-left corner; beyond it while the control holds the
    // pointer.
    POINT designedInside(POINT onForm) const
    {
        return {toDesigned(onForm.x, dpi()) - m_bounds.Left,
                toDesigned(onForm.y, dpi()) - m_bounds.Top};
    }
    // Whether the point of the client area lies on the control.
    bool contains(POINT onForm) const
    {
        const RECT place = placeOnForm();
        return PtInRect(&place, onForm) != FALSE;
    }

private:
    TControl &m_control;
    Win32Form &m_form;
    TRect m_bounds;
};
