#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

class PaintedControl;
class TControl;

// The form's children as its accessible object lists them
// (TForm::AccessibleChildren), with what serves each on Win32: a painted
// control's driver, a windowed control's window, or neither for the radio
// buttons that the form reads as one named group. Child id = index + 1.
// The form's object, the group's and a table's all count from here, so no
// one of them needs another to know an id.
struct FormElement
{
    const TControl *control = nullptr;
    const PaintedControl *painted = nullptr;
    // The painted control's place among the form's painted controls in the
    // stored order, decoration included, which its actions are posted with.
    std::size_t paintedIndex = 0;
    HWND window = nullptr;

    bool isGroup() const { return !control; }
};

// None for a window that is no live form.
std::vector<FormElement> formElements(HWND form);

// The radio buttons' windows that the form reads as one group, in the
// group's order, and the group's child id on the form's object: none and 0
// while the form names no group.
std::vector<HWND> radioGroupWindows(HWND form);
long radioGroupIdOnForm(HWND form);
// The group's place on the screen: the smallest rectangle around its buttons.
RECT radioGroupPlace(HWND form);

// A screen reader's default action on a painted control, which the form's
// accessible objects post to the form so that it runs after the screen
// reader's call returns: wParam is FormElement::paintedIndex, and lParam 0,
// or the child id of one of its cells (AccessibleCells::IndexOf + 1) for the
// cell's default action.
constexpr UINT PaintedActionMessage = WM_APP + 0x42;

// Screen readers follow changes through WinEvents, each naming an object as
// AccessibleObjectFromEvent finds it again: the form's window, an object id
// that the window answers (FormAccessible.h) and a child id in that object.
// A painted control is a child of the form's client object, a cell a child
// of its table's object, whose object id is the table's child id on the
// form. NotifyWinEvent costs next to nothing while nobody listens, so these
// are raised at every change, even in the middle of a stroke.
void notifyPaintedChanged(HWND form, const TControl &control, DWORD event);
void notifyCellChanged(HWND form, const TControl &table, int column, int row);
