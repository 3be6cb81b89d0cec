#pragma once

#include "AccessibleDescription.h"

#include <windows.h>

class TControl;

// What a form needs of each control's window: the form forwards the
// control's notifications to it and tells it when the density changes.
class FormChild : public AccessibleDescription
{
public:
    // Kept after the window's end, so that the form can still tell which
    // window was the control's as it lets the control go.
    HWND window() const { return m_window; }
    virtual TControl &control() const = 0;
    // The window moved to a monitor of another density, or the form's font
    // was made: place the window and draw anew.
    virtual void rescale() = 0;
    // A WM_COMMAND notification code from the control's window.
    virtual void command(WORD) {}

protected:
    void setWindow(HWND window) { m_window = window; }

private:
    HWND m_window = nullptr;
};

// The child that a control's window belongs to, or null for any other window.
FormChild *formChildOf(HWND window);
void attachFormChild(HWND window, FormChild *child);
void detachFormChild(HWND window);
