#pragma once

#include "AccessibleNode.h"

#include <windows.h>

#include <memory>

struct FormElement;

// The node of a form's child that is an object of its own: the group of
// radio buttons (GroupAccessible.h) or a picture read as a table of cells
// (CellsAccessible.h); null for any other child. id is its child id on the
// form's object.
std::unique_ptr<AccessibleNode> formElementNode(HWND form, const FormElement &element, long id);
