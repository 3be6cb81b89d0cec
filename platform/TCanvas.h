#pragma once

#include "TRect.h"

#include <functional>

struct PixelImage;
class TBitmap;

// Draws into a picture's own pixels, so what is drawn stays in the picture.
class TCanvas
{
public:
    explicit TCanvas(PixelImage &target) : m_target(target) {}

    // Copies every pixel of graphic, unblended, with its top-left at (X, Y);
    // whatever falls outside the picture is clipped.
    void Draw(int X, int Y, const TBitmap *graphic);

    // Told the part of the picture that a drawing changed, and only that part.
    std::function<void(const TRect &changed)> OnChange;

private:
    PixelImage &m_target;
};
