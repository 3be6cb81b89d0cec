#pragma once

#include "Density.h"

#include <windows.h>

#include <string>

// The font request for a layout's font: its height in pixels at the designed
// density, scaled to the window's.
LOGFONTW layoutFont(const std::string &face, int designedPixelSize, const Density &density);
