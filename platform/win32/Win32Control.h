#pragma once

#include "Dpi.h"
#include "TControl.h"
#include "TForm.h"
#include "Win32Form.h"

#include <windows.h>

// What every control's driver does alike, windowed (Win32Child) or painted
// (Win32Painted), as TControl is to TWinControl and TGraphicControl: it
// belongs to its form, which takes it in as it is made and lets it go as it
// ends, and it keeps its place in designed pixels, which the form's density
// scales. Driver is the platform's driver interface that it implements;
// Kind is what the form asks of its kind of control (FormChild or
// PaintedControl), its description to screen readers among it.
template <class Driver, class Kind> class Win32Control : public Driver, public Kind
{
public:
    explicit Win32Control(TControl &control)
        : m_control(control), m_form(static_cast<Win32Form &>(control.Owner().Driver()))
    {
        m_form.adopt(static_cast<Kind *>(this));
    }
    ~Win32Control() override { m_form.release(static_cast<Kind *>(this)); }
    Win32Control(const Win32Control &) = delete;
    Win32Control &operator=(const Win32Control &) = delete;

    TControl &control() const override { return m_control; }
    TRect bounds() const override { return m_bounds; }
    // A screen reader asks the driver's description, which reads the name
    // from the control when asked.
    void setAccessibleName(const std::string &) override {}

protected:
    Win32Form &form() const { return m_form; }
    Density density() const { return m_form.density(); }
    RECT deviceBounds() const { return toDevice(m_bounds, density()); }
    // The new place, before the kind of control shows it there.
    void keepBounds(const TRect &bounds) { m_bounds = bounds; }

private:
    TControl &m_control;
    Win32Form &m_form;
    TRect m_bounds;
};
