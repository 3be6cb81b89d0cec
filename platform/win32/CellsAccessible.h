#pragma once

#include <windows.h>

#include <cstddef>

// The object that a screen reader gets for a painted picture that reads as a
// table of cells (AccessibleDescription::accessibleCells): a table whose
// cells are its simple children, ids 1 to Columns * Rows, row by row, each
// named, described, placed and acted on as the picture's owner says. It is
// made only when a screen reader asks the form's object for the picture,
// and its cells are never objects, so a large table costs nothing until
// then. Like the form's object it keeps the form's window and the picture's
// place among the form's painted controls (stored order), never a pointer
// into the program. idOnForm is the picture's child id on the form's object.
IDispatch *newCellsAccessible(HWND form, std::size_t paintedIndex, long idOnForm);

// WM_GETOBJECT's answer for the table's own object id (FormAccessible.h).
LRESULT answerCellsAccessibility(HWND form, std::size_t paintedIndex, long idOnForm, WPARAM w);
