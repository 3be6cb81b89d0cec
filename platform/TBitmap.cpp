#include "TBitmap.h"

#include <utility>

void TBitmap::Assign(PixelImage picture)
{
    m_image = std::move(picture);
    for (Pixel &pixel : m_image.pixels)
        pixel |= 0xff000000u;
}

Pixel transparentColorOf(const PixelImage &picture)
{
    return picture.isNull() ? 0 : picture.pixel(0, picture.height - 1);
}

PixelImage keyedOut(const PixelImage &picture)
{
    PixelImage image = picture;
    const Pixel key = transparentColorOf(image);
    for (Pixel &pixel : image.pixels) {
        if (pixel == key)
            pixel = TransparentPixel;
    }
    return image;
}
