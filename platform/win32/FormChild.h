#pragma once

#include <windows.h>

class TControl;

// What a form needs of each control's window: the form forwards the
// control's notifications to it and tells it when the density changes.
class FormChild
{
public:
    virtual ~FormChild() = default;
    virtual HWND window() const = 0;
    virtual TControl &control() const = 0;
    // The window moved to a monitor of another density, or the form's font
    // was made: place the window and draw anew.
    virtual void rescale() = 0;
    // A WM_COMMAND notification code from the control's window.
    virtual void command(WORD) {}
};

// The child that a control's window belongs to, or null for any other window.
FormChild *formChildOf(HWND window);
void attachFormChild(HWND window, FormChild *child);
void detachFormChild(HWND window);
