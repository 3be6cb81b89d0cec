#pragma once

#include "PixelImage.h"

#include <string>
#include <vector>

// A Windows icon file (.ico) holding the given square images. Each is a
// 32-bit DIB, BGRA rows bottom-up with their alpha and then the 1-bit mask
// that Windows draws with where it does not blend; the 256-pixel one is a
// PNG, as Windows itself stores that size: as a DIB it alone would be 270 KB
// of the program file, as a PNG of pixel art a few KB. Windows reads PNG
// entries since Vista. Sizes run from 1 to 256; any other throws
// std::invalid_argument.
std::string icoFile(const std::vector<PixelImage> &images);
