#pragma once

#include <windows.h>

// The form's answer to a screen reader: Windows' standard object for its
// client area, whose children are also the controls that the form paints
// itself and that have no window for a screen reader to find, in the order
// of TForm::AccessibleChildren (FormElements.h). Each painted child is
// described by its driver; the radio buttons that the form names as a group
// are one child, the group (GroupAccessible.h). A table of cells
// (CellsAccessible.h) is also answered for an object id of its own, its
// child id on the form's object, so that the events of its cells can name
// them.
LRESULT answerFormAccessibility(HWND form, WPARAM w, LPARAM l);
