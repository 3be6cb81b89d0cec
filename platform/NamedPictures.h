#pragma once

#include "PixelImage.h"

#include <string>

// Pictures that a stored layout refers to by name: the program registers
// each one under its name before the layout is loaded.

void registerPicture(const std::string &name, const PixelImage &picture);

// A null image for a name that was never registered.
PixelImage pictureNamed(const std::string &name);
