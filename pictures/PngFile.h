#pragma once

#include "PixelImage.h"

#include <string>

// A PNG file of the image: 8-bit RGBA, not interlaced. The pixel data is
// compressed only as far as pixel art needs: each row is stored as the
// difference from the pixel to its left, or from the row above where it
// repeats that row, and the runs of equal bytes that leaves are deflated as
// repeats of the byte before. Enlarged pixel art shrinks to a few per cent.
std::string pngFile(const PixelImage &image);
