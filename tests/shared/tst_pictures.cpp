/*
 * Checks the built-in pictures, the program's icons and the XPM decoder. The picture tests fetch
 * an image by name and look at single pixels, at its set of colours or at whole cells cut out of
 * it. The icon test redraws each size from the tank picture and compares. The decoder tests pass
 * lists of text lines to decodeXpm and expect either an exact image or an XpmError with a given
 * piece of text in its message.
 */
#include "IconArt.h"
#include "Pictures.h"
#include "XpmImage.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr Pixel White = rgb(255, 255, 255);
constexpr Pixel GridGrey = rgb(192, 192, 192);

// The set drops repeats, so comparing it with an expected set finds a missing colour as well as an
// extra one.
std::set<Pixel> coloursOf(const PixelImage &image)
{
    return {image.pixels.begin(), image.pixels.end()};
}

// The top byte is the alpha, with red, green and blue below it: the XPM colour #102030 is the
// pixel 0xff102030.
bool isOpaque(Pixel pixel)
{
    return (pixel >> 24) == 0xff;
}

// Used to make pixel values readable in failure messages. The alpha comes first, so opaque white
// reads #ffffffff.
std::string hex(Pixel pixel)
{
    // The text needs 10 characters: the #, eight digits and the closing null.
    char text[12];
    std::snprintf(text, sizeof text, "#%08x", unsigned(pixel));
    return text;
}

// The rectangle has to lie inside the image, as nothing here clips it. The last cell of the
// 500-pixel background starts at 475 and ends at 499, so it just fits.
PixelImage part(const PixelImage &image, int left, int top, int width, int height)
{
    PixelImage copy(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            copy.pixel(x, y) = image.pixel(left + x, top + y);
    return copy;
}

} // namespace

TEST_CASE("the layout's picture names are built in, and no other")
{
    const std::vector<std::string> expected = {"Empty", "WhiteBlock", "Crate",
                                               "Brick", "Water",      "StoneBlock",
                                               "Flag",  "Tank",       "MapBackground"};
    // Comparing the vectors fixes the order of the names too, not just which ones exist.
    CHECK(builtInPictureNames() == expected);
    // An unknown name gives a null image rather than an exception, and names are case-sensitive:
    // "empty" is not "Empty".
    CHECK(builtInPicture("Grass").isNull());
    CHECK(builtInPicture("empty").isNull());
    CHECK(builtInPicture("").isNull());
}

TEST_CASE("every picture loads at the cell's size")
{
    struct Case
    {
        const char *name;
        bool isTile;
    };
    // MapBackground is left out because it is 500 pixels a side, not 25; it has a test of its own
    // below.
    const Case cases[] = {
        {"Empty", true}, {"WhiteBlock", true}, {"Crate", true}, {"Brick", true},
        {"Water", true}, {"StoneBlock", true}, {"Flag", false}, {"Tank", false},
    };
    for (const Case &c : cases) {
        SUBCASE(c.name)
        {
            const PixelImage image = builtInPicture(c.name);
            // REQUIRE ends this subcase on a null image, before the checks below read pixels from
            // it.
            REQUIRE(!image.isNull());
            CHECK(image.width == 25);
            CHECK(image.height == 25);
            if (c.isTile) {
                // Tiles cover their cell completely; a stray "None" would let
                // the background bleed through.
                for (const Pixel pixel : image.pixels)
                    REQUIRE_MESSAGE(isOpaque(pixel), hex(pixel));
            } else {
                // Markers are keyed on their bottom-left pixel, so it must be
                // the white that the map treats as see-through.
                CHECK(hex(image.pixel(0, 24)) == hex(White));
            }
        }
    }
}

TEST_CASE("pixels have the colours the art was drawn with")
{
    struct Case
    {
        const char *row;
        const char *name;
        int x;
        int y;
        // Compared channel by channel, together with a check that the pixel is opaque.
        Pixel expected;
        // Largest allowed difference per channel: 0 where the colour is exact.
        int tolerance;
    };
    constexpr Pixel bevelLight = rgb(200, 200, 200);
    constexpr Pixel bevelDark = rgb(128, 128, 128);
    constexpr Pixel orange = rgb(250, 91, 14);
    constexpr Pixel mortar = rgb(198, 198, 198);
    constexpr Pixel blue = rgb(0, 0, 255);
    constexpr Pixel red = rgb(255, 0, 0);
    constexpr Pixel black = rgb(0, 0, 0);
    // x comes before y. The bevel rows probe the middle of an edge, at 12, because the light and
    // dark sides meet in the corners. Positions run from 0 to 24, so 24 is the last row or column.
    const Case cases[] = {
        {"empty top-left", "Empty", 0, 0, GridGrey, 0},
        {"empty top row", "Empty", 24, 0, GridGrey, 0},
        {"empty left column", "Empty", 0, 24, GridGrey, 0},
        {"empty inner corner", "Empty", 1, 1, White, 0},

        {"white block top outer", "WhiteBlock", 12, 0, bevelLight, 0},
        {"white block top inner", "WhiteBlock", 12, 1, bevelLight, 0},
        {"white block left", "WhiteBlock", 1, 12, bevelLight, 0},
        {"white block right", "WhiteBlock", 23, 12, bevelDark, 0},
        {"white block bottom", "WhiteBlock", 12, 24, bevelDark, 0},
        {"white block face corner", "WhiteBlock", 2, 2, White, 0},
        {"white block face", "WhiteBlock", 22, 22, White, 0},

        {"brick mortar course", "Brick", 7, 0, mortar, 0},
        {"brick face", "Brick", 7, 3, orange, 0},

        {"stone bevel light", "StoneBlock", 12, 1, rgb(214, 214, 214), 6},
        {"stone bevel dark", "StoneBlock", 23, 12, rgb(128, 128, 128), 6},

        // The cloth waves, so the stripes are checked both before and inside
        // the dip.
        {"flag white stripe", "Flag", 6, 5, White, 0},
        {"flag blue stripe", "Flag", 6, 8, blue, 0},
        {"flag red stripe", "Flag", 6, 11, red, 0},
        {"flag blue in dip", "Flag", 13, 9, blue, 0},
        {"flag red in dip", "Flag", 13, 12, red, 0},
        {"flag outline", "Flag", 6, 3, black, 0},
        {"flag pole", "Flag", 3, 18, black, 0},
        {"flag ground", "Flag", 12, 20, White, 0},

        {"tank ground", "Tank", 24, 0, White, 0},
    };
    for (const Case &c : cases) {
        SUBCASE(c.row)
        {
            const Pixel actual = builtInPicture(c.name).pixel(c.x, c.y);
            // Shifts of 16, 8 and 0 pick red, green and blue. The values are taken as int so that
            // the difference may be negative: with an expected 214 and a tolerance of 6, anything
            // from 208 to 220 passes.
            const auto channelsClose = [&](int shift) {
                const int a = int(actual >> shift & 0xff), e = int(c.expected >> shift & 0xff);
                return std::abs(a - e) <= c.tolerance;
            };
            // The alpha gets no tolerance: a pixel that is slightly see-through fails even if its
            // colour is exact.
            const bool close =
                channelsClose(16) && channelsClose(8) && channelsClose(0) && isOpaque(actual);
            CHECK_MESSAGE(close, c.name, " at (", c.x, ",", c.y, ") is ", hex(actual),
                          ", expected ", hex(c.expected));
        }
    }
}

TEST_CASE("pictures of few colours use exactly those")
{
    struct Case
    {
        const char *name;
        std::set<Pixel> colours;
    };
    // The sets must match exactly, so one stray shade in a picture fails its row, even on a pixel
    // that the table of single positions above does not probe.
    const Case cases[] = {
        {"Empty", {White, GridGrey}},
        {"WhiteBlock", {White, rgb(200, 200, 200), rgb(128, 128, 128)}},
        {"Brick", {rgb(250, 91, 14), rgb(198, 198, 198)}},
    };
    for (const Case &c : cases) {
        SUBCASE(c.name)
        {
            CHECK(coloursOf(builtInPicture(c.name)) == c.colours);
        }
    }
}

TEST_CASE("the map background is the empty cell repeated")
{
    const PixelImage background = mapBackground();
    // The size has to be right before anything else, since the loops below read up to pixel 499 in
    // both directions.
    REQUIRE(background.width == 500);
    REQUIRE(background.height == 500);
    CHECK(builtInPicture("MapBackground") == background);

    // Every cell: grid grey along its top and left edge, white inside, and
    // nothing see-through, since the map shows the background as it is.
    PixelImage cell(25, 25, White);
    // One index draws both edges: the top row and the left column, which share the corner 0, 0.
    // The other 24 x 24 pixels stay white.
    for (int i = 0; i < 25; ++i) {
        cell.pixel(i, 0) = GridGrey;
        cell.pixel(0, i) = GridGrey;
    }
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 20; ++column) {
            INFO("cell ", column, ",", row);
            // REQUIRE stops at the first wrong cell, which INFO names, instead of reporting up to
            // 400 of them.
            REQUIRE(part(background, column * 25, row * 25, 25, 25) == cell);
        }
    }
    // The grid lines sit on every multiple of 25 in both directions.
    for (int line = 0; line < 500; line += 25) {
        // 13 is no multiple of 25, so the pixel is grey only because of the line under test. The
        // pixel one further on must be white again, which shows that the line is one pixel wide.
        CHECK(background.pixel(line, 13) == GridGrey);
        CHECK(background.pixel(13, line) == GridGrey);
        CHECK(background.pixel(line + 1, 13) == White);
    }
}

// The window shows the very icon that is installed for menus and launchers.
TEST_CASE("the window's icon is the installed icon")
{
    const PixelImage tank = builtInPicture("Tank");
    const std::vector<PixelImage> icons = programIconSizes();
    const int sides[] = {16, 22, 24, 32, 48, 64};
    // The loop indexes sides by the icon's place, so the counts must agree first; more icons than
    // sides would read past the array.
    REQUIRE(icons.size() == std::size(sides));
    for (std::size_t i = 0; i < icons.size(); ++i) {
        INFO("side ", sides[i]);
        CHECK(icons[i].width == sides[i]);
        // Comparing with a fresh drawing from the tank picture ties the icons to that art, so a
        // change to the picture has to reach every size.
        CHECK(icons[i] == IconArt::iconImage(tank, sides[i]));
    }
}

TEST_CASE("XPM: the colours and pixels of a well-formed picture")
{
    constexpr Pixel None = TransparentPixel;
    struct Case
    {
        const char *name;
        std::vector<const char *> lines;
        PixelImage expected;
    };
    // The pixels are listed row by row from the top left, and the list must hold width x height
    // entries, because it replaces the vector that the constructor sized.
    const auto image = [](int width, int height, std::vector<Pixel> pixels) {
        PixelImage result(width, height);
        result.pixels = std::move(pixels);
        return result;
    };
    // The header gives width, height, number of colours and characters per pixel. With "2 2 3 2"
    // three colour lines follow, then two rows of 2 x 2 characters: "aaab" splits into aa and ab,
    // so the first row is red, then green. Each #RRGGBB becomes 0xffRRGGBB.
    const Case cases[] = {
        {"one character per pixel, None and lower-case hex",
         {"3 2 3 1", "a c #102030", "b c None", "c c #a0B0c0", "abc", "cba"},
         image(3, 2, {0xff102030, None, 0xffa0b0c0, 0xffa0b0c0, None, 0xff102030})},
        {"two characters per pixel, keys that share a character",
         {"2 2 3 2", "aa c #FF0000", "ab c #00FF00", "ba c #0000FF", "aaab", "baaa"},
         image(2, 2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffff0000})},
        {"a space as a pixel's character",
         {"2 1 2 1", "  c #FFFFFF", "x c #000000", " x"},
         image(2, 1, {0xffffffff, 0xff000000})},
        {"other keys before and after c, a symbolic name of two words",
         {"1 1 1 1", "z s dark red m black c #800000 g4 #101010", "z"},
         image(1, 1, {0xff800000})},
        {"none written in any case",
         {"2 1 2 1", "a c NONE", "b c none", "ab"},
         image(2, 1, {None, None})},
        {"tabs between keys and values",
         {"1 1 1 1", "q\tc\t#0A0B0C", "q"},
         image(1, 1, {0xff0a0b0c})},
        {"a header with a hot spot",
         {"1 2 1 1 0 1", "k c #000000", "k", "k"},
         image(1, 2, {0xff000000, 0xff000000})},
        {"three characters per pixel",
         {"2 1 2 3", "a.1 c #111111", "a.2 c #222222", "a.2a.1"},
         image(2, 1, {0xff222222, 0xff111111})},
    };
    for (const Case &c : cases) {
        SUBCASE(c.name)
        {
            CHECK(decodeXpm(c.lines) == c.expected);
        }
    }
}

TEST_CASE("XPM: a malformed picture is refused, with the line that is wrong")
{
    struct Case
    {
        const char *name;
        // Plain pointers rather than strings, so that a row can hold a null line, as two of the
        // cases below do.
        std::vector<const char *> lines;
        // Only a piece of the message, so the rest of its wording may change without touching the
        // table.
        const char *message;
    };
    const Case cases[] = {
        {"no lines at all", {}, "line 1: no header"},
        {"a null header", {nullptr}, "line 1: no header"},
        {"three values in the header", {"1 1 1", "a c #000000", "a"}, "line 1: the header"},
        {"extensions", {"1 1 1 1 XPMEXT", "a c #000000", "a"}, "line 1: the header"},
        {"width zero", {"0 1 1 1", "a c #000000", ""}, "the width is not a positive"},
        {"negative height", {"1 -1 1 1", "a c #000000"}, "the height is not a positive"},
        {"width with trailing letters", {"1x 1 1 1", "a c #000000", "a"}, "the width"},
        {"no colours", {"1 1 0 1", "a"}, "the number of colours"},
        {"zero characters per pixel", {"1 1 1 0", " c #000000", ""}, "characters per pixel"},
        {"a row missing", {"1 2 1 1", "a c #000000", "a"}, "promises 4 lines, there are 3"},
        {"a line too many", {"1 1 1 1", "a c #000000", "a", "a"}, "promises 3 lines"},
        {"a colour missing", {"1 1 2 1", "a c #000000", "a"}, "promises 4 lines"},
        {"a null row", {"1 2 1 1", "a c #000000", "a", nullptr}, "line 4: a null line"},
        {"a row too short", {"3 1 1 1", "a c #000000", "aa"}, "line 3: a row must be 3"},
        {"a row too long", {"2 1 1 2", "aa c #000000", "aaa"}, "line 3: a row must be 4"},
        {"a pixel of no colour", {"2 1 1 1", "a c #000000", "ab"}, "line 3: the pixel \"b\""},
        {"a colour by name", {"1 1 1 1", "a c red", "a"}, "line 2: a colour must be"},
        {"a short hex colour", {"1 1 1 1", "a c #FFF", "a"}, "not \"#FFF\""},
        {"a long hex colour", {"1 1 1 1", "a c #FFFFFFFFFFFF", "a"}, "a colour must be"},
        {"a colour that is not hex", {"1 1 1 1", "a c #GG0000", "a"}, "not \"#GG0000\""},
        {"a colour of two words", {"1 1 1 1", "a c #000000 #FFFFFF", "a"}, "a colour must"},
        {"no c key", {"1 1 1 1", "a s black m #000000", "a"}, "line 2: no colour under"},
        {"a key with no value", {"1 1 1 1", "a s black c", "a"}, "the key c has no value"},
        {"no key at all", {"1 1 1 1", "a #000000", "a"}, "must go on with a key"},
        {"a colour line of the key alone", {"1 1 1 1", "a", "a"}, "line 2: a colour line"},
        {"no space after the key", {"1 1 1 1", "ac #000000", "a"}, "line 2: a colour line"},
        {"the same key twice",
         {"1 1 2 1", "a c #000000", "a c #FFFFFF", "a"},
         "line 3: the pixel characters \"a\" have a colour"},
    };
    for (const Case &c : cases) {
        SUBCASE(c.name)
        {
            // Both the exception's type and its text are checked, so an error of another type
            // fails even with the right words.
            CHECK_THROWS_WITH_AS(decodeXpm(c.lines), doctest::Contains(c.message), XpmError);
        }
    }
}
