#pragma once

#include "AccessibleNode.h"

#include <windows.h>

#include <cstddef>
#include <memory>

// A painted picture that reads as a table of cells
// (AccessibleDescription::accessibleCells), as a screen reader is told of it:
// a table whose cells are its simple children, ids AccessibleCells::IndexOf
// + 1, each named, described, placed and acted on as the picture's owner
// says, and stepped through as AccessibleCells::Moved decides. Its object is
// made only when a screen reader asks for the picture, and its cells are
// never objects, so a large table costs nothing until then. It keeps the
// form's window and the picture's place among the form's painted controls
// (FormElement::paintedIndex), never a pointer into the program. idOnForm is
// the picture's child id on the form's object.
std::unique_ptr<AccessibleNode> newCellsNode(HWND form, std::size_t paintedIndex, long idOnForm);
