#include "IcoFile.h"

#include "PngFile.h"

#include <cstdint>
#include <stdexcept>

namespace {

void put16(std::string &out, unsigned value)
{
    out += char(value & 0xff);
    out += char(value >> 8 & 0xff);
}

void put32(std::string &out, std::uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// Each row of the mask holds one bit per pixel, padded to whole 32-bit words.
std::size_t maskRowBytes(int width)
{
    return (std::size_t(width) + 31) / 32 * 4;
}

std::string dib(const PixelImage &image)
{
    const std::size_t colourBytes = image.pixels.size() * 4;
    const std::size_t maskBytes = maskRowBytes(image.width) * std::size_t(image.height);
    std::string out;
    // BITMAPINFOHEADER. The height counts the colour rows and the mask's.
    put32(out, 40);
    put32(out, std::uint32_t(image.width));
    put32(out, std::uint32_t(image.height) * 2);
    put16(out, 1);  // planes
    put16(out, 32); // bits per pixel
    put32(out, 0);  // BI_RGB
    put32(out, std::uint32_t(colourBytes + maskBytes));
    for (int unused = 0; unused < 4; ++unused)
        put32(out, 0); // resolution and palette
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x)
            put32(out, image.pixel(x, y)); // 0xAARRGGBB in little-endian is B, G, R, A
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::string row(maskRowBytes(image.width), '\0');
        for (int x = 0; x < image.width; ++x) {
            if ((image.pixel(x, y) >> 24) == 0)
                row[std::size_t(x) / 8] = char(row[std::size_t(x) / 8] | (0x80 >> (x % 8)));
        }
        out += row;
    }
    return out;
}

} // namespace

std::string icoFile(const std::vector<PixelImage> &images)
{
    std::vector<std::string> entries;
    for (const PixelImage &image : images) {
        if (image.width != image.height || image.width < 1 || image.width > 256)
            throw std::invalid_argument("an icon entry must be square, 1 to 256 pixels a side");
        entries.push_back(image.width == 256 ? pngFile(image) : dib(image));
    }
    std::string out;
    // ICONDIR: reserved, type 1 (icon), the number of entries.
    put16(out, 0);
    put16(out, 1);
    put16(out, unsigned(images.size()));
    std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // ICONDIRENTRY. A side of 256 does not fit a byte and is written 0.
        const unsigned side = unsigned(images[i].width) & 0xff;
        out += char(side);
        out += char(side);
        out += char(0); // no palette
        out += char(0); // reserved
        put16(out, 1);  // planes
        put16(out, 32); // bits per pixel
        put32(out, std::uint32_t(entries[i].size()));
        put32(out, offset);
        offset += std::uint32_t(entries[i].size());
    }
    for (const std::string &entry : entries)
        out += entry;
    return out;
}
