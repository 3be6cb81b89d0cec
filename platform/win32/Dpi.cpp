/*
 * Finds the density of the system or of a window, and the outer frame for a client area. The
 * per-window functions are looked up in user32 at run time, once each, and the system-wide ones
 * step in where they are absent.
 */
#include "Dpi.h"

namespace {

// Windows 10 (1607) has per-window densities; on older systems every window
// has the system's, and the program still starts.
template <class Function> Function *user32Function(const char *name)
{
    return reinterpret_cast<Function *>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

using GetDpiForWindowFunction = UINT WINAPI(HWND);
using AdjustWindowRectExForDpiFunction = BOOL WINAPI(LPRECT, DWORD, BOOL, DWORD, UINT);

} // namespace

UINT dpiOfSystem()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? UINT(dpi) : WindowsMetricsDpi;
}

UINT dpiOfWindow(HWND window)
{
    static auto *const getDpiForWindow = user32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        // GetDpiForWindow gives 0 for an invalid window, which then takes the system's density.
        if (const UINT dpi = getDpiForWindow(window))
            return dpi;
    }
    return dpiOfSystem();
}

RECT frameAround(const RECT &client, DWORD style, DWORD exStyle, UINT dpi)
{
    static auto *const adjustForDpi =
        user32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    RECT frame = client;
    // The older function takes no density, so there dpi has no effect on the frame.
    if (adjustForDpi)
        adjustForDpi(&frame, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return frame;
}
