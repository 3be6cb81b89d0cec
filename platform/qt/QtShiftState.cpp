/*
 * Translates the buttons and modifiers of a Qt mouse event into TShiftState flags.
 */
#include "QtShiftState.h"

#include <QMouseEvent>

TShiftState shiftStateOf(const QMouseEvent &event)
{
    TShiftState state;
    // These are the buttons still held after the event, so releasing the left one while the right
    // stays down gives ssRight without ssLeft.
    const Qt::MouseButtons buttons = event.buttons();
    state.setFlag(TShiftStateFlag::ssLeft, buttons.testFlag(Qt::LeftButton));
    state.setFlag(TShiftStateFlag::ssRight, buttons.testFlag(Qt::RightButton));
    state.setFlag(TShiftStateFlag::ssMiddle, buttons.testFlag(Qt::MiddleButton));
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    state.setFlag(TShiftStateFlag::ssShift, modifiers.testFlag(Qt::ShiftModifier));
    state.setFlag(TShiftStateFlag::ssCtrl, modifiers.testFlag(Qt::ControlModifier));
    state.setFlag(TShiftStateFlag::ssAlt, modifiers.testFlag(Qt::AltModifier));
    return state;
}
