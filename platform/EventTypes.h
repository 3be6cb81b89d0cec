#pragma once

#include "TShiftState.h"

#include <QObject>

#include <functional>

// The shapes of the event handlers that a stored layout binds to a form's
// methods. Sender is the control that raised the event.

using TObject = QObject;

using TNotifyEvent = std::function<void(TObject *Sender)>;

// X and Y are relative to the control's top-left corner; while the control
// holds the pointer grab they may be negative or beyond its size.
using TMouseMoveEvent = std::function<void(TObject *Sender, TShiftState Shift, int X, int Y)>;
