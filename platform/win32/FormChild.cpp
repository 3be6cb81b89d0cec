#include "FormChild.h"

// The window's own slot, which Windows leaves to the program for every
// window class, its own controls' included; reading it asks nothing of the
// system, where a window property would.
FormChild *formChildOf(HWND window)
{
    return window ? reinterpret_cast<FormChild *>(GetWindowLongPtrW(window, GWLP_USERDATA))
                  : nullptr;
}

void attachFormChild(HWND window, FormChild *child)
{
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(child));
}

void detachFormChild(HWND window)
{
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}
