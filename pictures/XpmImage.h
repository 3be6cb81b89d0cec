#pragma once

#include "PixelImage.h"

#include <span>
#include <stdexcept>

// Decodes an XPM picture held as the C array of strings that an .xpm file is.
//
// We decode XPM ourselves because the pictures must read the same on every
// platform the editor runs on: Qt read them for us before, but Windows has no
// XPM reader of its own and the Win32 build has no Qt.
//
// It reads what our pictures use: the header "width height colours
// chars-per-pixel" (a hot spot may follow), any number of characters per
// pixel, and colours given under the "c" key as "#RRGGBB" or "None"
// (transparent). The other keys ("s", "m", "g", "g4") are skipped. Anything
// else, or a picture that contradicts its own header, throws XpmError: a
// broken picture is a fault of the build and must not load as a blank one.

class XpmError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Every line of the array, the header first; a line of an .xpm file's array
// is one element, so a picture compiled in is passed as it is.
PixelImage decodeXpm(std::span<const char *const> lines);
