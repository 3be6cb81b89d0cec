#pragma once

#include "AccessibleNode.h"

#include <windows.h>

#include <memory>

// The form's radio buttons as a screen reader reads them when the form names
// them as a group (TForm::ReadRadioGroup): a grouping object among the
// form's children, in the place of its first button (FormElements.h), whose
// children are the buttons' windows in the group's order. The buttons stay
// the form's child windows; only what screen readers are told of them
// changes. It keeps the form's window, never a pointer into the program.
// idOnForm is the group's child id on the form's object.
std::unique_ptr<AccessibleNode> newGroupNode(HWND form, long idOnForm);

// WM_GETOBJECT's answer for OBJID_WINDOW of a button in such a group:
// Windows' standard object for the button's window, whose parent is the
// group and whose siblings are the group's other buttons. 0 for a window
// that is no such button, which leaves the answer to Windows.
LRESULT answerGroupedWindow(HWND button, WPARAM w);
