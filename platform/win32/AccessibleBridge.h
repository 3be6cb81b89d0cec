#pragma once

#include "AccessibleNode.h"

#include <windows.h>

#include <memory>

// The one IAccessible of the program's own accessible objects: it checks a
// screen reader's arguments, finds the element, and answers from the node
// that describes the object (AccessibleNode.h), from the child's window, or
// from Windows' standard object for the window's client area, each in one
// place. Like every object here it keeps the window's handle, never a
// pointer into the program, and its node finds what it shows again at each
// question.
IDispatch *newAccessibleObject(HWND window, std::unique_ptr<AccessibleNode> node);

// WM_GETOBJECT's answer with such an object.
LRESULT answerWithAccessibleObject(HWND window, std::unique_ptr<AccessibleNode> node, WPARAM w);
