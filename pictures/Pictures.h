#pragma once

#include "PixelImage.h"

#include <string>
#include <vector>

// The built-in pictures: XPM text compiled into the program and decoded by
// our own reader (XpmImage.h), found by the names the window's layout gives
// them.

// "Empty", "WhiteBlock", "Crate", "Brick", "Water", "StoneBlock", "Flag",
// "Tank" and "MapBackground".
std::vector<std::string> builtInPictureNames();

// A null image for a name that is not built in.
PixelImage builtInPicture(const std::string &name);

// The map background: the empty cell repeated 20 x 20, built rather than stored.
PixelImage mapBackground();

// The window's icon: the installed icon's art (IconArt.h) at the sizes title
// bars and task bars use, 16 to 64. Larger ones come from the installed icon
// theme or the program file's icon.
std::vector<PixelImage> programIconSizes();
