#include "PaintingForm.h"

namespace {

// A property of the window, not its own slot, which the form's window code
// keeps for itself: a handle that Windows has given to another window since
// has no such property, so a screen reader's stale handle finds nothing.
const wchar_t PropertyName[] = L"TankMapEditor.PaintingForm";

} // namespace

PaintingForm *paintingFormOf(HWND window)
{
    return window ? static_cast<PaintingForm *>(GetPropW(window, PropertyName)) : nullptr;
}

void attachPaintingForm(HWND window, PaintingForm *form)
{
    SetPropW(window, PropertyName, form);
}

void detachPaintingForm(HWND window)
{
    RemovePropW(window, PropertyName);
}
