#pragma once

#include "TShiftState.h"

#include <windows.h>

// The buttons and keys held at a pointer message: the message's own MK_*
// flags, and Alt, which they leave out, from the key state at the message.
TShiftState shiftStateOf(WPARAM mouseKeys);
