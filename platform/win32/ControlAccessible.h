#pragma once

#include <windows.h>

#include <string>

class TControl;

// What a windowed control tells a screen reader that Windows' standard object
// for it cannot know: under Wine that object calls every control a "client",
// and on Windows it names a control by its window text, which a radio button
// here does not show. The control's driver implements this.
class AccessibleControl
{
public:
    virtual ~AccessibleControl() = default;
    virtual long accessibleRole() const = 0;
    virtual std::wstring accessibleName() const = 0;
    // The standard object's state, with what this control knows of its own.
    virtual long accessibleState(long standard) const { return standard; }
    // Empty: the standard object's value.
    virtual std::wstring accessibleValue() const { return {}; }
    // Empty: none.
    virtual std::wstring defaultAction() const { return {}; }
    // Called on the window's own thread, after the screen reader's call has
    // returned, as MSAA asks of an action.
    virtual void doDefaultAction() {}
};

// The name a label gives the control it stands for, as a screen reader reads
// a field; empty when no label names it.
std::wstring nameFromLabel(const TControl &control);

// For the window procedure of a control whose driver is an AccessibleControl:
// answers WM_GETOBJECT for the client area, and performs the default action
// that a screen reader asked for. True when the message was one of these.
bool answerAccessibility(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT &result);
