/*
 * Enlarges a picture from designed pixels to device pixels by turning each pixel into a solid
 * block. The full build makes a transparent image and runs the partial update over the whole
 * picture, so both paths share the same block edges. An update relies on the image having been
 * built for the same picture size, origin and density.
 */
#include "DeviceImage.h"

#include "Dpi.h"

#include <algorithm>

namespace {

// Where each designed pixel of a span starts on the device, relative to the
// span's own start; one entry more than the span's length for its end.
std::vector<int> blockStarts(int origin, int length, const Density &dpi)
{
    // At 200 %, origin 5 and length 3 scale to 10, 12, 14, 16, which less the base give 0, 2, 4,
    // 6.
    std::vector<int> starts(std::size_t(length) + 1);
    const int base = toDevice(origin, dpi);
    for (int i = 0; i <= length; ++i)
        starts[std::size_t(i)] = toDevice(origin + i, dpi) - base;
    return starts;
}

} // namespace

PixelImage deviceImage(const PixelImage &picture, int originLeft, int originTop, const Density &dpi)
{
    // The size is the distance between two scaled edges, not a scaled width, so it equals the last
    // entry of blockStarts.
    const int width = toDevice(originLeft + picture.width, dpi) - toDevice(originLeft, dpi);
    const int height = toDevice(originTop + picture.height, dpi) - toDevice(originTop, dpi);
    PixelImage device(width, height, TransparentPixel);
    updateDeviceImage(picture, {0, 0, picture.width, picture.height}, originLeft, originTop, dpi,
                      device);
    return device;
}

void updateDeviceImage(const PixelImage &picture, const TRect &changed, int originLeft,
                       int originTop, const Density &dpi, PixelImage &device)
{
    const TRect region = intersected(changed, {0, 0, picture.width, picture.height});
    if (region.IsEmpty())
        return;
    if (dpi.unscaled()) {
        for (int y = region.Top; y < region.Bottom; ++y)
            std::copy(picture.row(y) + region.Left, picture.row(y) + region.Right,
                      device.row(y) + region.Left);
        return;
    }
    const std::vector<int> columns = blockStarts(originLeft, picture.width, dpi);
    const std::vector<int> rows = blockStarts(originTop, picture.height, dpi);
    for (int y = region.Top; y < region.Bottom; ++y) {
        // Only the block's first device row is filled pixel by pixel; the rows below are copied
        // from it.
        Pixel *first = device.row(rows[std::size_t(y)]);
        for (int x = region.Left; x < region.Right; ++x)
            std::fill(first + columns[std::size_t(x)], first + columns[std::size_t(x) + 1],
                      picture.pixel(x, y));
        const int from = columns[std::size_t(region.Left)];
        const int to = columns[std::size_t(region.Right)];
        for (int copy = rows[std::size_t(y)] + 1; copy < rows[std::size_t(y) + 1]; ++copy)
            std::copy(first + from, first + to, device.row(copy) + from);
    }
}
