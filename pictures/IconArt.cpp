#include "IconArt.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace IconArt {

namespace {

struct Bounds
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

Bounds opaqueBounds(const PixelImage &image)
{
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((image.pixel(x, y) >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

PixelImage copied(const PixelImage &image, const Bounds &part)
{
    PixelImage copy(part.width, part.height);
    for (int y = 0; y < part.height; ++y)
        std::copy_n(image.row(part.top + y) + part.left, part.width, copy.row(y));
    return copy;
}

// The largest size of the same proportions that fits a size × size square,
// rounded down on the shorter side; that may be 0 for a tiny icon.
void fitted(int width, int height, int size, int &fittedWidth, int &fittedHeight)
{
    const std::int64_t widthAtFullHeight = std::int64_t(size) * width / height;
    if (widthAtFullHeight <= size) {
        fittedWidth = int(widthAtFullHeight);
        fittedHeight = size;
    } else {
        fittedWidth = size;
        fittedHeight = int(std::int64_t(size) * height / width);
    }
}

// The source index of each pixel of a row or column scaled from `from` to `to`
// pixels: the source pixel under the pixel's centre, stepped in 16.16 fixed
// point as Qt's raster engine steps it, so the icons stay the ones the Qt
// build drew, pixel for pixel (checked against it for pictures up to 200
// pixels a side; ours are 25). Shrinking drops whole rows and columns.
std::vector<int> nearestSources(int from, int to)
{
    const std::int64_t step = (std::int64_t(from) << 16) / to;
    const std::int64_t first = ((std::int64_t(from) << 15) + to - 1) / to - 1;
    std::vector<int> sources(std::size_t(to), 0);
    for (int i = 0; i < to; ++i)
        sources[std::size_t(i)] = int((first + i * step) >> 16);
    return sources;
}

// Nearest neighbour only: no colour is ever mixed with another.
PixelImage scaledNearest(const PixelImage &image, int width, int height)
{
    const std::vector<int> columns = nearestSources(image.width, width);
    const std::vector<int> rows = nearestSources(image.height, height);
    PixelImage scaled(width, height);
    for (int y = 0; y < height; ++y) {
        const Pixel *source = image.row(rows[std::size_t(y)]);
        Pixel *out = scaled.row(y);
        for (int x = 0; x < width; ++x)
            out[x] = source[columns[std::size_t(x)]];
    }
    return scaled;
}

} // namespace

PixelImage iconImage(const PixelImage &picture, int size)
{
    if (size <= 0)
        return {};
    PixelImage icon(size, size, TransparentPixel);
    if (picture.isNull())
        return icon;

    const PixelImage ground = keyedOut(picture);
    const Bounds bounds = opaqueBounds(ground);
    if (bounds.width == 0)
        return icon;
    const PixelImage tank = copied(ground, bounds);

    const int factor = size / std::max(tank.width, tank.height);
    int width = tank.width * factor, height = tank.height * factor;
    if (factor == 0)
        fitted(tank.width, tank.height, size, width, height);
    if (width == 0 || height == 0)
        return icon;
    const PixelImage art = scaledNearest(tank, width, height);

    const int left = (size - art.width) / 2, top = (size - art.height) / 2;
    for (int y = 0; y < art.height; ++y)
        std::copy_n(art.row(y), art.width, icon.row(top + y) + left);
    return icon;
}

} // namespace IconArt
