#include "FormForAccessibility.h"

namespace {

// A property of the window, not its own slot, which the form's window code
// keeps for itself: a handle that Windows has given to another window since
// has no such property, so a screen reader's stale handle finds nothing.
const wchar_t PropertyName[] = L"TankMapEditor.FormForAccessibility";

} // namespace

FormForAccessibility *formForAccessibilityOf(HWND window)
{
    return window ? static_cast<FormForAccessibility *>(GetPropW(window, PropertyName)) : nullptr;
}

void attachFormForAccessibility(HWND window, FormForAccessibility *form)
{
    SetPropW(window, PropertyName, form);
}

void detachFormForAccessibility(HWND window)
{
    RemovePropW(window, PropertyName);
}
