#pragma once

#include "Density.h"
#include "PixelImage.h"
#include "TRect.h"

#include <windows.h>

// A picture as the screen shows it at a density: every designed pixel
// becomes the block of whole device pixels that its place covers, with no
// smoothing, so pixel art stays crisp at 150 % and 200 %. The blocks follow
// the picture's place on the form, (originLeft, originTop), so its pixels
// line up with the cells of the picture beneath it.
PixelImage deviceImage(const PixelImage &picture, int originLeft, int originTop,
                       const Density &dpi);

// Redoes only the blocks of the designed pixels in `changed`.
void updateDeviceImage(const PixelImage &picture, const TRect &changed, int originLeft,
                       int originTop, const Density &dpi, PixelImage &device);
