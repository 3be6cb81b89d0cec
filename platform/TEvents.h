#pragma once

#include "TObject.h"
#include "TShiftState.h"

#include <exception>
#include <functional>

// A control's events are closures that the stored layout binds to the
// form's handlers. The first argument, Sender, is the control that raised
// the event.
using TNotifyEvent = std::function<void(TObject *Sender)>;
// X and Y are relative to the control's top-left corner.
using TMouseMoveEvent = std::function<void(TObject *Sender, TShiftState Shift, int X, int Y)>;

// Every event is raised through here. An exception must never unwind through
// the platform's event loop, so this is where it stops and goes to the
// exception handler (the application sets it to its error box); the loop then
// goes on with the next event.
void RaiseEvent(const std::function<void()> &callHandler);

// Where an exception that left a handler goes; with none set, it goes on to
// RaiseEvent's caller.
using TExceptionHandler = std::function<void(std::exception_ptr error)>;
void setEventExceptionHandler(TExceptionHandler handler);
