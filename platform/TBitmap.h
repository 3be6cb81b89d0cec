#pragma once

#include "PixelImage.h"
#include "TCanvas.h"

// A picture held as 32-bit pixels, with a canvas that draws into it.
class TBitmap
{
public:
    TBitmap() = default;
    TBitmap(const TBitmap &) = delete;
    TBitmap &operator=(const TBitmap &) = delete;

    // Every pixel is made opaque, so drawing one picture into another is a
    // plain copy and comparing them compares pixels.
    void Assign(PixelImage picture);

    const PixelImage &Image() const { return m_image; }
    int Width() const { return m_image.width; }
    int Height() const { return m_image.height; }
    bool Empty() const { return m_image.isNull(); }

    TCanvas *Canvas() { return &m_canvas; }

private:
    PixelImage m_image;
    TCanvas m_canvas{m_image};
};
