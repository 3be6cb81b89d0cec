#pragma once

#include "PixelImage.h"

#include <string>
#include <vector>

// A Windows icon file (.ico) holding the given square images, each as a
// 32-bit DIB: BGRA rows bottom-up with their alpha, then the 1-bit mask that
// Windows without alpha blending uses. Every Windows since XP reads these
// entries, and the resource compiler copies them into the program unchanged.
// Sizes run from 1 to 256; any other throws std::invalid_argument.
std::string icoFile(const std::vector<PixelImage> &images);
