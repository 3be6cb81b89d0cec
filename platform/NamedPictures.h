#pragma once

#include "PixelImage.h"

#include <functional>
#include <string>

// Pictures that a stored layout refers to by name: the program registers
// each one under its name before the layout is loaded.

void registerPicture(const std::string &name, PixelImage picture);

// A picture made when the layout asks for it, so the program never holds a
// second copy of it beside the one the image shows: the map's background
// alone is a megabyte.
using PictureSource = std::function<PixelImage()>;
void registerPicture(const std::string &name, PictureSource source);

// A null image for a name that was never registered.
PixelImage pictureNamed(const std::string &name);
