#pragma once

#include "TObject.h"
#include "TShiftState.h"

#include <functional>

// A control's events are closures that the stored layout binds to the
// form's handlers. The first argument, Sender, is the control that raised
// the event.
using TNotifyEvent = std::function<void(TObject *Sender)>;
// X and Y are relative to the control's top-left corner.
using TMouseMoveEvent = std::function<void(TObject *Sender, TShiftState Shift, int X, int Y)>;

// Every event is raised through here. An exception must never unwind through
// the platform's event loop, so this is where it stops and is shown in the
// application's error box; the loop then goes on with the next event.
void RaiseEvent(const std::function<void()> &callHandler);
