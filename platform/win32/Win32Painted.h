#pragma once

#include "FormElements.h"
#include "PaintedControl.h"
#include "Win32Control.h"

#include <oleacc.h>

// A painted control's driver: its place in designed pixels, scaled to the
// form's density, and the form's repainting of that place when it changes.
template <class Driver> class Win32Painted : public Win32Control<Driver, PaintedControl>
{
    using Base = Win32Control<Driver, PaintedControl>;

public:
    using Base::bounds;

    explicit Win32Painted(TControl &control) : Base(control) {}

    RECT placeOnForm() const override { return this->deviceBounds(); }
    void setBounds(const TRect &bounds) override
    {
        const RECT before = placeOnForm();
        this->keepBounds(bounds);
        form().repaint(before);
        const RECT after = placeOnForm();
        form().repaint(after);
        // A screen reader that follows the control (a marker dragged or put
        // down) learns where it went.
        if (!EqualRect(&before, &after))
            notifyPaintedChanged(form().window(), this->control(), EVENT_OBJECT_LOCATIONCHANGE);
    }
    // The name is read from the control when asked; a screen reader that
    // holds the control hears that it changed (a marker picked up).
    void setAccessibleName(const std::string &) override
    {
        notifyPaintedChanged(form().window(), this->control(), EVENT_OBJECT_NAMECHANGE);
    }
    void rescale() override { repaint(); }

    // What a user cannot act on, a screen reader can only read.
    long accessibleState(long standard) const override
    {
        return this->defaultAction().empty() ? standard | STATE_SYSTEM_READONLY : standard;
    }

protected:
    using Base::density;
    using Base::form;

    void repaint() const { form().repaint(placeOnForm()); }
    // A point of the client area as designed pixels relative to the
    // control's top-left corner; beyond it while the control holds the
    // pointer.
    POINT designedInside(POINT onForm) const
    {
        return {toDesigned(onForm.x, density()) - bounds().Left,
                toDesigned(onForm.y, density()) - bounds().Top};
    }
    // Whether the point of the client area lies on the control.
    bool contains(POINT onForm) const
    {
        const RECT place = placeOnForm();
        return PtInRect(&place, onForm) != FALSE;
    }
};
