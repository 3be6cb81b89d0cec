#pragma once

#include <cstdint>
#include <vector>

// 32-bit pixels, 0xAARRGGBB in one word each, rows top-down with no padding.
// This is the layout of Qt's QImage::Format_ARGB32 and of a top-down 32-bit
// Windows DIB alike, so either backend shows the pixels without converting.
using Pixel = std::uint32_t;

constexpr Pixel rgb(int r, int g, int b)
{
    return 0xff000000u | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}
constexpr Pixel TransparentPixel = 0;

struct PixelImage
{
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    PixelImage() = default;
    PixelImage(int w, int h, Pixel fill = rgb(0, 0, 0))
        : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill)
    {}

    bool isNull() const { return pixels.empty(); }
    Pixel pixel(int x, int y) const
    {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    Pixel &pixel(int x, int y)
    {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    const Pixel *row(int y) const { return pixels.data() + std::size_t(y) * std::size_t(width); }
    Pixel *row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
    friend bool operator==(const PixelImage &, const PixelImage &) = default;
};

// The colour that a picture shown transparent lets see through: the colour
// of its bottom-left pixel.
Pixel transparentColorOf(const PixelImage &picture);

// The picture with every pixel of its transparent colour made see-through
// (TransparentPixel), the others opaque as they were.
PixelImage keyedOut(const PixelImage &picture);
