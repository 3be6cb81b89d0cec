#pragma once

#include <windows.h>

class TControl;
class Win32Form;

// The form's answer to a screen reader: Windows' standard object for its
// client area, whose children are also the controls that the form paints
// itself and that have no window for a screen reader to find. They come
// first, as child ids 1 to n in their stored order; the child windows follow,
// as the standard object gives them.
LRESULT answerFormAccessibility(Win32Form &form, WPARAM w, LPARAM l);

// Whether a painted control is one of those children; a picture without a
// name is decoration, which is not.
bool seenByScreenReaders(const TControl &control);

// A painted control's default action, which answerFormAccessibility's object
// posts to the form so that it runs after the screen reader's call returns.
constexpr UINT PaintedActionMessage = WM_APP + 0x42;
void doPaintedAction(Win32Form &form, WPARAM w);
