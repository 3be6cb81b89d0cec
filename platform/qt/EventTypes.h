#pragma once

#include "TShiftState.h"

#include <QObject>

// The controls' events are signals whose first argument, Sender, is the
// control that raised the event. A mouse-move event adds the shift state and
// X and Y relative to the control's top-left corner; while the control holds
// the pointer grab they may be negative or beyond its size.
using TObject = QObject;
