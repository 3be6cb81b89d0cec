#pragma once

#include "TRect.h"

#include <windows.h>

// The layout is designed at 96 dots per inch. The program is per-monitor DPI
// aware (its manifest says so), so Windows leaves the scaling to it: every
// place, size and font is scaled here to the density of the monitor the window
// is on, and pointer positions are scaled back.
constexpr UINT DesignedDpi = 96;

UINT dpiOfWindow(HWND window);
UINT dpiOfSystem();

// The window's outer rectangle for a client rectangle, at a density.
RECT frameAround(const RECT &client, DWORD style, DWORD exStyle, UINT dpi);

// Each edge on its own, so controls that touch at the designed density still
// touch at any other.
inline int toDevice(int designed, UINT dpi)
{
    return MulDiv(designed, int(dpi), int(DesignedDpi));
}
inline RECT toDevice(const TRect &designed, UINT dpi)
{
    return {toDevice(designed.Left, dpi), toDevice(designed.Top, dpi),
            toDevice(designed.Right, dpi), toDevice(designed.Bottom, dpi)};
}

// The designed pixel that a device pixel lies in, rounding down also left of
// and above the origin, where a held pointer may be.
inline int toDesigned(int device, UINT dpi)
{
    const long long scaled = (long long)device * DesignedDpi;
    const long long quotient = scaled / dpi;
    return int(quotient * dpi > scaled ? quotient - 1 : quotient);
}
