#pragma once

#include <windows.h>

// For the window procedure of a windowed control: answers WM_GETOBJECT for
// the client area with Windows' standard object for the window, corrected by
// the control driver's own description (AccessibleDescription), and performs
// the default action that a screen reader asked for. True when the message
// was one of these.
bool answerAccessibility(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT &result);
