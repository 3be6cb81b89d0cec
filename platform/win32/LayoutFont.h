#pragma once

#include <windows.h>

#include <string>

// The font request for a layout's font: its point size at the layout's
// density, turned into pixels at the window's.
LOGFONTW layoutFont(const std::string &face, int pointSize, int designedPixelsPerInch, UINT dpi);
