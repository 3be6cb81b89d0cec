#pragma once

#include "PixelImage.h"
#include "TRect.h"
#include "Unit1.h"

#include <windows.h>

#include <string>
#include <vector>

// The editor's form in this process, shown on the Wine session's X server and
// fully painted, for tests that look at what the form paints and at what it
// asks Windows to repaint.
class ShownEditor
{
public:
    ShownEditor();

    HWND window() const;
    UINT dpi() const;
    RECT clientArea() const;
    // Whether all of the client area lies on the screen: Wine keeps no
    // pixels of a window beyond its screen, the size of the X server's that
    // its desktop started on, and reads them back black.
    bool clientOnScreen() const;

    // Handles whatever waits for the window (the X server's reports reach
    // Wine only while messages are asked for), then paints what is invalid.
    void settle();
    // As Windows does when the window moves to a monitor of that density:
    // WM_DPICHANGED with the frame scaled about its top-left corner; then
    // settles.
    void moveToDensity(UINT dpi);
    // The same message alone: nothing is handled or painted after it.
    void sendDensityChange(UINT dpi);

    // The part of the client area waiting to be repainted, as its rectangles
    // in device pixels.
    std::string invalidPart() const;
    // The client area's pixels as the window shows them, each opaque.
    PixelImage pixels() const;
    // Covers the client area, not the child windows, with a colour that the
    // form never paints, without telling the form.
    void scribble() const;

private:
    static bool startPlatform();

    bool m_started = startPlatform();

public:
    TForm1 form;
};

constexpr Pixel ScribbleColour = rgb(255, 0, 255);

// A designed coordinate at a density, rounded half up, as MulDiv does.
constexpr int scaled(int designed, UINT dpi)
{
    return (designed * int(dpi) + 48) / 96;
}
RECT scaled(const TRect &designed, UINT dpi);

// A designed point of the form in device pixels, as a pointer message's
// coordinates.
inline LPARAM pointerAt(const ShownEditor &editor, int x, int y)
{
    return MAKELPARAM(scaled(x, editor.dpi()), scaled(y, editor.dpi()));
}

// The rectangles of a region, band by band, as GDI keeps them: two regions
// are equal when these are.
std::string describe(HRGN region);
std::string describe(const RECT &rect);
// The union of the rectangles, described as a region.
std::string describeUnion(const std::vector<RECT> &rects);

// The form's face colour.
Pixel faceColour();
