#pragma once

#include "TRect.h"

// A form's layout is in pixels at the density it was designed at (the form's
// PixelsPerInch); a screen has a density of its own. This is how the two
// meet, on every backend that scales the layout itself.
struct Density
{
    int designed = 96;
    int device = 96;

    // The layout's pixels are the screen's: nothing to scale.
    bool unscaled() const { return designed == device; }

    // Rounded to the nearest device pixel, halves away from zero. Each edge
    // is scaled on its own, so controls that touch at the designed density
    // still touch at any other.
    int toDevice(int designedPixels) const;
    TRect toDevice(const TRect &designedRect) const;

    // The designed pixel that a device pixel lies in, rounding down also left
    // of and above the origin, where a held pointer may be.
    int toDesigned(int devicePixels) const;
};
