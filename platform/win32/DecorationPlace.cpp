/*
 * Subclasses the form's window so that one registered message returns the packed rectangle of a
 * decorative painted control, while every other message goes down the chain unchanged.
 */
#include "DecorationPlace.h"

#include "FormForAccessibility.h"
#include "PaintedControl.h"
#include "TForm.h"

#include <commctrl.h>

#include <vector>

namespace {

LRESULT decorationPlace(const FormForAccessibility &form, WPARAM index)
{
    std::vector<const TControl *> decoration;
    for (const TControl *control : form.form().PaintedControls()) {
        if (control->Decoration())
            decoration.push_back(control);
    }
    // With two decorative controls, index 2 is past the end and gives 0.
    const PaintedControl *control =
        index < decoration.size() ? form.paintedFor(decoration[index]) : nullptr;
    return control ? packedPlace(control->placeOnForm()) : 0;
}

LRESULT CALLBACK answerOrPass(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR)
{
    if (message == windowTestsDecorationPlaceMessage()) {
        const FormForAccessibility *form = formForAccessibilityOf(window);
        return form ? decorationPlace(*form, w) : 0;
    }
    // The subclass must come off before its window is gone; the message itself still goes on
    // below.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, answerOrPass, 0);
    return DefSubclassProc(window, message, w, l);
}

} // namespace

void answerWindowTestsDecorationPlace(HWND form)
{
    SetWindowSubclass(form, answerOrPass, 0, 0);
}
