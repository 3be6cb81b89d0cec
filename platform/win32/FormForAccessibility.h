#pragma once

#include "Density.h"

#include <windows.h>

class PaintedControl;
class TControl;
class TForm;

// The form as accessibility sees it, and as the window tests ask it: the
// form's accessible object and the window tests' questions. They reach the
// form through this, never through the form's window code, which in turn
// calls on them, so the two can change apart.
class FormForAccessibility
{
public:
    virtual TForm &form() const = 0;
    // The layout's designed density and the window's.
    virtual Density density() const = 0;
    // The driver that paints a painted control of the form, or null.
    virtual PaintedControl *paintedFor(const TControl *control) const = 0;

protected:
    ~FormForAccessibility() = default;
};

// The form whose window this is, or null for any other window. The form
// attaches itself as its window is made and detaches as the window goes, so
// that what serves its painted controls finds it from the window alone.
FormForAccessibility *formForAccessibilityOf(HWND window);
void attachFormForAccessibility(HWND window, FormForAccessibility *form);
void detachFormForAccessibility(HWND window);
