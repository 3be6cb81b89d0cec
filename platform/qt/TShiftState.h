#pragma once

#include <QFlags>

class QMouseEvent;

// The held mouse buttons and modifier keys at the moment of a pointer event.
enum class TShiftStateFlag {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

// Read from the event itself rather than from the keyboard's current state,
// so a queued event keeps the modifiers it was made with.
TShiftState shiftStateOf(const QMouseEvent &event);
