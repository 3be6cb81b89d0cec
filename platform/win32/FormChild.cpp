#include "FormChild.h"

namespace {

// A window property rather than GWLP_USERDATA, which the native controls'
// own code or a subclass might use too.
const wchar_t ChildProperty[] = L"TankMapEditor.FormChild";

} // namespace

FormChild *formChildOf(HWND window)
{
    return window ? static_cast<FormChild *>(GetPropW(window, ChildProperty)) : nullptr;
}

void attachFormChild(HWND window, FormChild *child)
{
    SetPropW(window, ChildProperty, child);
}

void detachFormChild(HWND window)
{
    RemovePropW(window, ChildProperty);
}
