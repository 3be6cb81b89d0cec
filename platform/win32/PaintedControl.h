#pragma once

#include "AccessibleDescription.h"
#include "BackBuffer.h"

#include <windows.h>

class TControl;

// A control the form paints itself, with no window of its own. The form
// paints it in the stored order and routes the pointer to it; positions are
// the form's client area in device pixels. A screen reader learns of it
// through the form's accessible object, which asks its description.
class PaintedControl : public AccessibleDescription
{
public:
    virtual ~PaintedControl() = default;
    virtual TControl &control() const = 0;
    // Where the control lies in the client area, in device pixels.
    virtual RECT placeOnForm() const = 0;
    virtual void paint(BackBuffer &buffer) = 0;
    // The form's density or font changed.
    virtual void rescale() = 0;

    // A left press on the control; the form holds the pointer for it until
    // release.
    virtual void pointerPressed(WPARAM, POINT) {}
    // Every movement over the control, and every one while it holds the pointer.
    virtual void pointerMoved(WPARAM, POINT) {}
    virtual void pointerReleased(WPARAM, POINT) {}
    // The pointer was taken away between press and release.
    virtual void pointerLost() {}
    // The pointer came over the control or left it, no button held.
    virtual void hovered(bool) {}
};
