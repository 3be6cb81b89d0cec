#pragma once

#include "Density.h"
#include "TRect.h"

#include <windows.h>

// The program is per-monitor DPI aware (its manifest says so), so Windows
// leaves the scaling to it: every place, size and font of the layout is
// scaled here from the form's designed density to the density of the monitor
// the window is on, and pointer positions are scaled back.

// The density that Windows' own metrics (an icon's size) are given at.
constexpr UINT WindowsMetricsDpi = 96;

UINT dpiOfWindow(HWND window);
UINT dpiOfSystem();

// The window's outer rectangle for a client rectangle, at a density.
RECT frameAround(const RECT &client, DWORD style, DWORD exStyle, UINT dpi);

inline int toDevice(int designed, const Density &density)
{
    return density.toDevice(designed);
}
inline RECT toDevice(const TRect &designed, const Density &density)
{
    const TRect device = density.toDevice(designed);
    return {device.Left, device.Top, device.Right, device.Bottom};
}
inline int toDesigned(int device, const Density &density)
{
    return density.toDesigned(device);
}
