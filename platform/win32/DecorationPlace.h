#pragma once

#include <windows.h>

// A question that only the window tests ask the form (the window probe), as
// it concerns what no screen reader is shown. The tests read where the painted controls lie
// through the form's accessible object, as a screen reader does; the
// decoration, which that object leaves out, can be found only here, and only
// it. wParam is a decorative control's place among the decoration in the
// stacking, the lowest 0; the answer is its rectangle in client pixels, one
// edge in each 16 bits from the lowest: left, top, right, bottom; 0 past the
// last. The program and the window probe both include this header, so the
// two cannot come to disagree on the name or the packing.
inline UINT windowTestsDecorationPlaceMessage()
{
    static const UINT message = RegisterWindowMessageW(L"TankMapEditor.DecorationPlace");
    return message;
}

inline LRESULT packedPlace(const RECT &place)
{
    const auto edge = [](LONG value, int shift) {
        return LRESULT(value & 0xffff) << shift;
    };
    return edge(place.left, 0) | edge(place.top, 16) | edge(place.right, 32) |
           edge(place.bottom, 48);
}

inline RECT unpackedPlace(DWORD_PTR packed)
{
    const auto edge = [packed](int shift) {
        return LONG((packed >> shift) & 0xffff);
    };
    return {edge(0), edge(16), edge(32), edge(48)};
}

// Makes the form's window answer it, beside its own window procedure.
void answerWindowTestsDecorationPlace(HWND form);
