#pragma once

#include "PixelImage.h"

// Turns the 25 × 25 tank picture into a square application icon of any size.
//
// The picture is pixel art, so it is never smoothed. Its ground becomes
// transparent by the rule the window uses to show the marker over the map
// (PixelImage.h); the transparent border is trimmed so the tank fills the
// icon; then the tank is enlarged by the largest whole factor that fits (or,
// for icons smaller than the tank, shrunk by dropping whole rows and columns)
// and centred on a transparent square. Every opaque pixel of the result is a
// colour of the picture.
namespace IconArt {

PixelImage iconImage(const PixelImage &picture, int size);

} // namespace IconArt
