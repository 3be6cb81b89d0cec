#pragma once

#include "PixelImage.h"

#include <windows.h>

#include <vector>

// A window icon from the smallest of the sizes at least `size` pixels wide
// (or the largest there is), with its alpha channel; null if there is none.
HICON iconOfSize(const std::vector<PixelImage> &sizes, int size);
