#pragma once

#include "TShiftState.h"

class QMouseEvent;

// Read from the event itself rather than from the keyboard's current state,
// so a queued event keeps the modifiers it was made with.
TShiftState shiftStateOf(const QMouseEvent &event);
