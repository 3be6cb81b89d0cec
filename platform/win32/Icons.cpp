/*
 * Picks the best-fitting image from a list and turns it into a window icon by way of a 32-bit
 * bitmap whose colour masks match the layout of Pixel.
 */
#include "Icons.h"

#include <cstring>

namespace {

const PixelImage *closestSize(const std::vector<PixelImage> &sizes, int size)
{
    const PixelImage *best = nullptr;
    for (const PixelImage &candidate : sizes) {
        if (candidate.isNull())
            continue;
        const bool bigEnough = candidate.width >= size;
        // With images 16, 48, 32 and 64 wide and size 32: 16 is taken as the first, 48 replaces it
        // as big enough, 32 replaces 48 as the smaller, and 64 is passed over.
        if (!best || (bigEnough && (best->width < size || candidate.width < best->width)) ||
            (!bigEnough && best->width < size && candidate.width > best->width))
            best = &candidate;
    }
    return best;
}

} // namespace

HICON iconOfSize(const std::vector<PixelImage> &sizes, int size)
{
    const PixelImage *art = closestSize(sizes, size);
    if (!art)
        return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = art->width;
    // A negative height puts the top row first, so the pixels can be copied in one block.
    header.bV5Height = -art->height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00ff0000;
    header.bV5GreenMask = 0x0000ff00;
    header.bV5BlueMask = 0x000000ff;
    header.bV5AlphaMask = 0xff000000;
    void *bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO *>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour)
        return nullptr;
    std::memcpy(bits, art->pixels.data(), art->pixels.size() * sizeof(Pixel));
    // The alpha channel decides; the mask is only for systems without one.
    HBITMAP mask = CreateBitmap(art->width, art->height, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // The icon has its own copies of both bitmaps; the icon itself is the caller's to destroy.
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}
