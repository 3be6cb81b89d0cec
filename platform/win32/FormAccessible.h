#pragma once

#include <windows.h>

#include <vector>

class TControl;

// The form's answer to a screen reader: Windows' standard object for its
// client area, whose children are also the controls that the form paints
// itself and that have no window for a screen reader to find. They come
// first, as child ids 1 to n in their stored order, less the decoration
// (TControl::Decoration); the child windows follow, as the standard object
// gives them. Each painted child is described by its driver.
// The radio buttons that the form names as a group (TForm::RadioGroupName)
// are one child, the group (GroupAccessible.h), in the place of the first.
// A table of cells (CellsAccessible) is also answered for an object id of
// its own, its child id on the form's object, so that the events of its
// cells can name them.
LRESULT answerFormAccessibility(HWND form, WPARAM w, LPARAM l);

// The child windows that the form's object reads as one group, in the
// system's order, and the group's child id on the form's object: none and 0
// while the form names no group.
std::vector<HWND> radioGroupWindows(HWND form);
long radioGroupIdOnForm(HWND form);

// Screen readers follow changes through WinEvents, each naming an object as
// AccessibleObjectFromEvent finds it again: the form's window, an object id
// that the window answers (above) and a child id in that object. A painted
// control is a child of the form's client object, a cell a child of its
// table's object. NotifyWinEvent costs next to nothing while nobody listens,
// so these are raised at every change, even in the middle of a stroke.
void notifyPaintedChanged(HWND form, const TControl &control, DWORD event);
void notifyCellChanged(HWND form, const TControl &table, int column, int row);

// A painted control's default action, which answerFormAccessibility's object
// posts to the form so that it runs after the screen reader's call returns;
// wParam is the control's place among the form's painted controls in the
// stored order, and lParam 0, or the child id of one of its cells
// (CellsAccessible) for the cell's default action.
constexpr UINT PaintedActionMessage = WM_APP + 0x42;
