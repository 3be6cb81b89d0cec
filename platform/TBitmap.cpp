/*
 * Takes over a picture's pixels and sets each one's top byte to 255.
 */
#include "TBitmap.h"

#include <utility>

void TBitmap::Assign(PixelImage picture)
{
    m_image = std::move(picture);
    for (Pixel &pixel : m_image.pixels)
        pixel |= 0xff000000u;
}
