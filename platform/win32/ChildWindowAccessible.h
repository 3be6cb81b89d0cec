#pragma once

#include <windows.h>

#include <string>

class TControl;

// The name a label gives the control it stands for, as a screen reader reads
// a field; empty when no label names it.
std::wstring nameFromLabel(const TControl &control);

// For the window procedure of a windowed control: answers WM_GETOBJECT for
// the client area with Windows' standard object for the window, corrected by
// the control driver's own description (AccessibleDescription), and performs
// the default action that a screen reader asked for. True when the message
// was one of these.
bool answerAccessibility(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT &result);
