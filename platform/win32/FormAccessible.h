#pragma once

#include <windows.h>

// The form's answer to a screen reader: Windows' standard object for its
// client area, whose children are also the controls that the form paints
// itself and that have no window for a screen reader to find. They come
// first, as child ids 1 to n in their stored order, less the decoration
// (TControl::Decoration); the child windows follow, as the standard object
// gives them. Each painted child is described by its driver.
LRESULT answerFormAccessibility(HWND form, WPARAM w, LPARAM l);

// A painted control's default action, which answerFormAccessibility's object
// posts to the form so that it runs after the screen reader's call returns;
// wParam is the control's place among the form's painted controls in the
// stored order, and lParam 0, or the child id of one of its cells
// (CellsAccessible) for the cell's default action.
constexpr UINT PaintedActionMessage = WM_APP + 0x42;
