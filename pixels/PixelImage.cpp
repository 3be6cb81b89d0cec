/*
 * Turns one colour of a picture see-through, working on a copy.
 */
#include "PixelImage.h"

Pixel transparentColorOf(const PixelImage &picture)
{
    return picture.isNull() ? 0 : picture.pixel(0, picture.height - 1);
}

PixelImage keyedOut(const PixelImage &picture)
{
    PixelImage image = picture;
    // Held by value, because the loop overwrites the bottom-left pixel that the colour came from.
    const Pixel key = transparentColorOf(image);
    for (Pixel &pixel : image.pixels) {
        if (pixel == key)
            pixel = TransparentPixel;
    }
    return image;
}
