#include "ShiftState.h"

TShiftState shiftStateOf(WPARAM mouseKeys)
{
    TShiftState state;
    state.setFlag(TShiftStateFlag::ssLeft, mouseKeys & MK_LBUTTON);
    state.setFlag(TShiftStateFlag::ssRight, mouseKeys & MK_RBUTTON);
    state.setFlag(TShiftStateFlag::ssMiddle, mouseKeys & MK_MBUTTON);
    state.setFlag(TShiftStateFlag::ssShift, mouseKeys & MK_SHIFT);
    state.setFlag(TShiftStateFlag::ssCtrl, mouseKeys & MK_CONTROL);
    // GetKeyState: the state as of the message being handled, not as of now.
    state.setFlag(TShiftStateFlag::ssAlt, GetKeyState(VK_MENU) < 0);
    return state;
}
