#include "IcoFile.h"
#include "IconArt.h"
#include "Pictures.h"
#include "PngFile.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>

namespace {

constexpr Pixel White = rgb(255, 255, 255);

int alphaOf(Pixel pixel)
{
    return int(pixel >> 24);
}

struct Rect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width - 1; }
    int bottom() const { return top + height - 1; }
    friend bool operator==(const Rect &, const Rect &) = default;
};

doctest::String toString(const Rect &rect)
{
    return doctest::toString(rect.left) + "," + doctest::toString(rect.top) + " " +
           doctest::toString(rect.width) + "x" + doctest::toString(rect.height);
}

Rect opaqueBounds(const PixelImage &image)
{
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (alphaOf(image.pixel(x, y)) != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

std::set<Pixel> pictureColours(const PixelImage &picture)
{
    return {picture.pixels.begin(), picture.pixels.end()};
}

// A 5 × 4 picture: a 3 × 2 block of six different colours on a white ground.
PixelImage smallPicture()
{
    PixelImage picture(5, 4, White);
    const Pixel colours[2][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
                                 {0xFF112233, 0xFFFEFEFE, 0xFF000000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.pixel(1 + x, 1 + y) = colours[y][x];
    return picture;
}

// A 6 × 6 picture: a 4 × 4 block on a white ground, each pixel of the block
// a colour that names its place, 0xFF0000yx.
PixelImage numberedBlock()
{
    PixelImage picture(6, 6, White);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.pixel(1 + x, 1 + y) = 0xff000000u | Pixel(y << 4 | x);
    return picture;
}

} // namespace

TEST_CASE("the tank picture loads")
{
    const PixelImage picture = builtInPicture("Tank");
    CHECK(picture.width == 25);
    CHECK(picture.height == 25);
}

TEST_CASE("every size is square, crisp and see-through outside the tank")
{
    const PixelImage picture = builtInPicture("Tank");
    const std::set<Pixel> colours = pictureColours(picture);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SUBCASE(doctest::toString(size).c_str())
        {
            const PixelImage icon = IconArt::iconImage(picture, size);
            REQUIRE(icon.width == size);
            REQUIRE(icon.height == size);

            // Corners are ground, so they must be see-through.
            CHECK(alphaOf(icon.pixel(0, 0)) == 0);
            CHECK(alphaOf(icon.pixel(size - 1, 0)) == 0);
            CHECK(alphaOf(icon.pixel(0, size - 1)) == 0);
            CHECK(alphaOf(icon.pixel(size - 1, size - 1)) == 0);

            // Nearest-neighbour only: no pixel is half see-through, every
            // opaque pixel is one of the picture's colours, and none is the
            // white ground.
            int opaque = 0;
            for (const Pixel pixel : icon.pixels) {
                if (alphaOf(pixel) == 0)
                    continue;
                REQUIRE(alphaOf(pixel) == 255);
                REQUIRE(colours.count(pixel) == 1);
                REQUIRE(pixel != White);
                ++opaque;
            }
            CHECK(opaque > size * size / 3);

            // Whole-factor enlarging leaves a margin; the tank sits centred in
            // it both ways, to within one pixel.
            const Rect bounds = opaqueBounds(icon);
            CHECK(std::abs(bounds.left - (size - 1 - bounds.right())) <= 1);
            CHECK(std::abs(bounds.top - (size - 1 - bounds.bottom())) <= 1);
        }
    }
}

TEST_CASE("enlarges by a whole factor and centres")
{
    const PixelImage picture = smallPicture();
    // The 3 × 2 block fits 8 pixels twice: 6 × 4, centred at (1, 2).
    const PixelImage icon = IconArt::iconImage(picture, 8);
    REQUIRE(icon.width == 8);
    CHECK(opaqueBounds(icon) == Rect{1, 2, 6, 4});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            CHECK(icon.pixel(1 + x, 2 + y) == picture.pixel(1 + x / 2, 1 + y / 2));
}

TEST_CASE("an odd margin leaves its extra pixel right of and below the art")
{
    struct Case
    {
        const char *name;
        int size;
        Rect bounds;
    };
    // The 3 × 2 block three times over is 9 × 6.
    const Case cases[] = {
        {"10: margins 0 and 1 across, 2 and 2 down", 10, {0, 2, 9, 6}},
        {"11: margins 1 and 1 across, 2 and 3 down", 11, {1, 2, 9, 6}},
    };
    for (const Case &c : cases) {
        SUBCASE(c.name)
        {
            CHECK(opaqueBounds(IconArt::iconImage(smallPicture(), c.size)) == c.bounds);
        }
    }
}

TEST_CASE("only the ground's own colour becomes transparent")
{
    const PixelImage icon = IconArt::iconImage(smallPicture(), 3);
    CHECK(opaqueBounds(icon) == Rect{0, 0, 3, 2});
    CHECK(icon.pixel(1, 1) == 0xFFFEFEFE);
    for (int x = 0; x < 3; ++x)
        CHECK(alphaOf(icon.pixel(x, 2)) == 0);
}

TEST_CASE("shrinks a picture larger than the icon")
{
    // 3 × 2 into 2 pixels: one row of two, each a colour of the picture.
    const PixelImage picture = smallPicture();
    const PixelImage icon = IconArt::iconImage(picture, 2);
    REQUIRE(icon.width == 2);
    REQUIRE(icon.height == 2);
    const std::set<Pixel> colours = pictureColours(picture);
    int opaque = 0;
    for (const Pixel pixel : icon.pixels)
        if (alphaOf(pixel) != 0) {
            CHECK(colours.count(pixel) == 1);
            ++opaque;
        }
    CHECK(opaque >= 2);
}

// Shrinking keeps the pixel under each centre. A centre that falls on the
// border of two pixels takes the first of them, as the icons drawn by Qt did;
// the installed icons must not change from one build to the next.
TEST_CASE("shrinking drops the same rows and columns as before")
{
    struct Case
    {
        const char *name;
        int size;
        std::vector<int> kept; // rows and columns of the 4 × 4 block, in order
    };
    const Case cases[] = {
        {"4 into 3: centres at 2/3, 2, 10/3", 3, {0, 1, 3}},
        {"4 into 2: centres on the borders at 1 and 3", 2, {0, 2}},
        {"4 into 1: the centre on the border at 2", 1, {1}},
    };
    for (const Case &c : cases) {
        SUBCASE(c.name)
        {
            const PixelImage icon = IconArt::iconImage(numberedBlock(), c.size);
            REQUIRE(icon.width == c.size);
            for (int y = 0; y < c.size; ++y)
                for (int x = 0; x < c.size; ++x) {
                    const Pixel kept =
                        0xff000000u | Pixel(c.kept[std::size_t(y)] << 4 | c.kept[std::size_t(x)]);
                    INFO("at ", x, ",", y);
                    CHECK(icon.pixel(x, y) == kept);
                }
        }
    }
}

TEST_CASE("a picture or size with nothing to show")
{
    SUBCASE("no size gives no icon")
    {
        CHECK(IconArt::iconImage(smallPicture(), 0).isNull());
        CHECK(IconArt::iconImage(smallPicture(), -5).isNull());
    }
    SUBCASE("no picture gives a see-through square")
    {
        CHECK(IconArt::iconImage(PixelImage(), 4) == PixelImage(4, 4, TransparentPixel));
    }
    SUBCASE("a picture all of ground gives a see-through square")
    {
        CHECK(IconArt::iconImage(PixelImage(5, 5, White), 4) == PixelImage(4, 4, TransparentPixel));
    }
    SUBCASE("art too narrow to keep a column at this size is left out")
    {
        // 1 × 3 art in a 2-pixel icon would be 0 pixels wide: left out whole
        // rather than stretched.
        PixelImage picture(3, 5, White);
        for (int y = 1; y < 4; ++y)
            picture.pixel(1, y) = rgb(1, 2, 3);
        CHECK(IconArt::iconImage(picture, 2) == PixelImage(2, 2, TransparentPixel));
        CHECK(opaqueBounds(IconArt::iconImage(picture, 3)) == Rect{1, 0, 1, 3});
    }
}

TEST_CASE("a large tank icon is whole blocks of the picture's colours")
{
    // 256 holds the trimmed tank ten times over: each picture pixel becomes a
    // 10 × 10 block of exactly its colour.
    const PixelImage picture = builtInPicture("Tank");
    const PixelImage icon = IconArt::iconImage(picture, 256);
    const Rect bounds = opaqueBounds(icon);
    CHECK(bounds.width % 10 == 0);
    CHECK(bounds.height % 10 == 0);
    // Ten is the largest whole factor: eleven would not fit.
    CHECK(std::max(bounds.width, bounds.height) / 10 * 11 > 256);
    for (int y = bounds.top; y <= bounds.bottom(); ++y) {
        for (int x = bounds.left; x <= bounds.right(); ++x) {
            const Pixel block = icon.pixel(x - (x - bounds.left) % 10, y - (y - bounds.top) % 10);
            REQUIRE(icon.pixel(x, y) == block);
        }
    }
}

namespace {

std::uint32_t read32(const std::string &bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

} // namespace

TEST_CASE("the Windows icon file holds each image as a 32-bit DIB with its mask")
{
    // 2 × 2: opaque, see-through / opaque, half see-through.
    PixelImage image(2, 2);
    image.pixels = {0xFF112233, 0x00000000, 0xFF445566, 0x80AABBCC};
    // clang-format off
    const unsigned char expected[] = {
        0, 0, 1, 0, 1, 0,                       // an icon file of one image
        2, 2, 0, 0, 1, 0, 32, 0,                // 2 x 2, no palette, 1 plane, 32 bits
        64, 0, 0, 0, 22, 0, 0, 0,               // 64 bytes, from byte 22
        40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0,    // header's size, width, height of both parts
        1, 0, 32, 0, 0, 0, 0, 0,                // 1 plane, 32 bits, uncompressed
        24, 0, 0, 0,                            // the pixels' and the mask's bytes
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x66, 0x55, 0x44, 0xFF, 0xCC, 0xBB, 0xAA, 0x80, // bottom row first, B G R A
        0x33, 0x22, 0x11, 0xFF, 0x00, 0x00, 0x00, 0x00,
        0x00, 0, 0, 0,                          // mask, bottom row: both shown
        0x40, 0, 0, 0,                          // top row: the second see-through
    };
    // clang-format on
    CHECK(icoFile({image}) == std::string(std::begin(expected), std::end(expected)));
}

TEST_CASE("the Windows icon file's directory: sizes, lengths and places")
{
    const std::string file =
        icoFile({PixelImage(1, 1, White), PixelImage(256, 256, White), PixelImage(33, 33)});
    REQUIRE(file.size() >= 6 + 3 * 16);
    CHECK(file[4] == 3);
    struct Entry
    {
        int side;
        unsigned char sideByte; // 256 does not fit a byte and is written 0
        std::uint32_t bytes;    // header, pixels, and mask rows of whole 32-bit words
    };
    const Entry entries[] = {
        {1, 1, 40 + 4 + 4},
        {256, 0, std::uint32_t(pngFile(PixelImage(256, 256, White)).size())},
        {33, 33, 40 + 33 * 33 * 4 + 33 * 8},
    };
    std::uint32_t offset = 6 + 3 * 16;
    for (std::size_t i = 0; i < 3; ++i) {
        INFO("side ", entries[i].side);
        const std::size_t at = 6 + 16 * i;
        CHECK(static_cast<unsigned char>(file[at]) == entries[i].sideByte);
        CHECK(static_cast<unsigned char>(file[at + 1]) == entries[i].sideByte);
        CHECK(read32(file, at + 8) == entries[i].bytes);
        CHECK(read32(file, at + 12) == offset);
        if (entries[i].side == 256) {
            CHECK(file.compare(offset, 8, "\x89PNG\r\n\x1a\n") == 0);
        } else {
            CHECK(read32(file, offset) == 40); // a DIB's header
            CHECK(read32(file, offset + 4) == std::uint32_t(entries[i].side));
            CHECK(read32(file, offset + 8) == std::uint32_t(2 * entries[i].side));
        }
        offset += entries[i].bytes;
    }
    CHECK(file.size() == offset);
}

TEST_CASE("the Windows icon file refuses what no entry can hold")
{
    struct Case
    {
        const char *name;
        PixelImage image;
    };
    const Case cases[] = {
        {"257 a side", PixelImage(257, 257)},
        {"not square", PixelImage(2, 3)},
        {"no pixels", PixelImage()},
    };
    for (const Case &c : cases) {
        SUBCASE(c.name)
        {
            CHECK_THROWS_AS(icoFile({c.image}), std::invalid_argument);
        }
    }
}

// The compressed pixels here were worked out by hand from deflate's fixed
// codes and checked with zlib: literals, and a run written as a repeat of the
// byte before.
TEST_CASE("a PNG file: signature, header, pixels, end")
{
    struct Case
    {
        const char *name;
        PixelImage image;
        std::string zlibData;
    };
    const auto bytes = [](std::initializer_list<unsigned char> list) {
        return std::string(list.begin(), list.end());
    };
    const Case cases[] = {
        {"one pixel: filter 1, then R G B A as literals", PixelImage(1, 1, 0xFF102030),
         bytes({0x78, 0x01, 0x63, 0x14, 0x50, 0x30, 0xF8, 0x0F, 0x00, 0x02, 0x09, 0x01, 0x61})},
        {"two see-through pixels: filter 1, a zero, then seven zeros as one repeat",
         PixelImage(2, 1, TransparentPixel),
         bytes({0x78, 0x01, 0x63, 0x64, 0x80, 0x02, 0x00, 0x00, 0x12, 0x00, 0x02})},
    };
    for (const Case &c : cases) {
        SUBCASE(c.name)
        {
            const std::string png = pngFile(c.image);
            const std::string header = bytes({0x89, 'P',  'N',  'G',
                                              '\r', '\n', 0x1A, '\n',
                                              0,    0,    0,    13,
                                              'I',  'H',  'D',  'R',
                                              0,    0,    0,    std::uint8_t(c.image.width),
                                              0,    0,    0,    std::uint8_t(c.image.height),
                                              8,    6,    0,    0,
                                              0});
            REQUIRE(png.size() == header.size() + 4 + 8 + c.zlibData.size() + 4 + 12);
            CHECK(png.compare(0, header.size(), header) == 0);
            std::size_t at = header.size() + 4; // after the header's CRC
            CHECK(png.substr(at, 8) ==
                  bytes({0, 0, 0, std::uint8_t(c.zlibData.size()), 'I', 'D', 'A', 'T'}));
            at += 8;
            CHECK(png.substr(at, c.zlibData.size()) == c.zlibData);
            at += c.zlibData.size() + 4;
            // The end chunk is the same in every PNG, its CRC included.
            CHECK(png.substr(at) ==
                  bytes({0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
        }
    }
}
