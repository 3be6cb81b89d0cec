/*
 * Decodes XPM text, given as an array of C strings, into a pixel image, and throws XpmError with a
 * line number on malformed input. The header comes first because its counts fix where the colour
 * lines end and the rows begin. The line count, null lines and row lengths are checked next, so
 * the later steps can index lines without checks of their own. The colour table is then read, and
 * each pixel's characters are looked up in it.
 */
#include "XpmImage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(std::size_t line, const std::string &what)
{
    throw XpmError("XPM line " + std::to_string(line + 1) + ": " + what);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

std::vector<std::string_view> words(std::string_view text)
{
    // The words are views into the text, not copies, and a run of blanks yields no empty word.
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isSpace(text[at]))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && !isSpace(text[at]))
            ++at;
        if (at > start)
            result.push_back(text.substr(start, at - start));
    }
    return result;
}

int positiveNumber(std::string_view word, std::size_t line, const char *what)
{
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Requiring the whole word to be consumed rejects "12a"; the error code catches values too
    // large for an int, and the last test zero and negatives.
    if (error != std::errc() || end != word.data() + word.size() || value <= 0)
        fail(line, std::string(what) + " is not a positive number: \"" + std::string(word) + '"');
    return value;
}

struct Header
{
    int width;
    int height;
    int colours;
    int charsPerPixel;
};

Header readHeader(std::string_view text)
{
    const std::vector<std::string_view> values = words(text);
    // Four values, or six with a hot spot; extensions (XPMEXT) are not read.
    if (values.size() != 4 && values.size() != 6)
        fail(0, "the header needs width, height, colours and characters per pixel: \"" +
                    std::string(text) + '"');
    // The two hot spot values, if present, are neither checked nor used.
    return {positiveNumber(values[0], 0, "the width"), positiveNumber(values[1], 0, "the height"),
            positiveNumber(values[2], 0, "the number of colours"),
            positiveNumber(values[3], 0, "the characters per pixel")};
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

Pixel colourValue(std::string_view value, std::size_t line)
{
    if (equalsIgnoringCase(value, "None"))
        return TransparentPixel;
    // Only the six-digit form passes, so "#F80" and colour names other than None end in the
    // failure below.
    if (value.size() == 7 && value[0] == '#' &&
        std::ranges::all_of(value.substr(1), [](char c) { return hexDigit(c) >= 0; })) {
        // Each digit shifts the earlier ones up by four bits, and full alpha is added at the end:
        // "#FF8000" gives 0xFFFF8000.
        Pixel rgb = 0;
        for (const char c : value.substr(1))
            rgb = (rgb << 4) | Pixel(hexDigit(c));
        return 0xff000000u | rgb;
    }
    fail(line, "a colour must be #RRGGBB or None, not \"" + std::string(value) + '"');
}

bool isColourKey(std::string_view word)
{
    return word == "c" || word == "m" || word == "g" || word == "g4" || word == "s";
}

// The value under the "c" key of a colour line's keys and values. A value may
// be several words ("s dark red"), so it runs up to the next key.
Pixel visualColour(std::string_view keysAndValues, std::size_t line)
{
    const std::vector<std::string_view> parts = words(keysAndValues);
    if (parts.empty() || !isColourKey(parts.front()))
        fail(line, "a colour line must go on with a key such as c");
    for (std::size_t at = 0; at < parts.size();) {
        const std::string_view key = parts[at++];
        const std::size_t valueStart = at;
        // In "s dark red c #FF0000" the key s takes "dark red", and the next round finds c with
        // "#FF0000".
        while (at < parts.size() && !isColourKey(parts[at]))
            ++at;
        if (at == valueStart)
            fail(line, "the key " + std::string(key) + " has no value");
        if (key == "c") {
            // The words all point into the same line, so a view from the start of the first to the
            // end of the last covers the value with its inner blanks.
            const char *begin = parts[valueStart].data();
            const char *end = parts[at - 1].data() + parts[at - 1].size();
            return colourValue(std::string_view(begin, std::size_t(end - begin)), line);
        }
    }
    fail(line, "no colour under the key c");
}

using ColourTable = std::map<std::string_view, Pixel, std::less<>>;

ColourTable readColours(std::span<const char *const> lines, const Header &header)
{
    // The keys are views into the XPM lines, so the table must not outlive them.
    ColourTable colours;
    const std::size_t cpp = std::size_t(header.charsPerPixel);
    for (std::size_t line = 1; line <= std::size_t(header.colours); ++line) {
        const std::string_view text = lines[line];
        // The pixel's characters are cut off by position, not as a word, because a blank may be
        // one of them. The size test comes first so that the character after them exists.
        if (text.size() <= cpp || !isSpace(text[cpp]))
            fail(line, "a colour line must start with one pixel's characters and a space");
        // The colour is parsed before the insertion, so a bad colour is reported ahead of a
        // duplicate key.
        if (!colours.emplace(text.substr(0, cpp), visualColour(text.substr(cpp), line)).second)
            fail(line, "the pixel characters \"" + std::string(text.substr(0, cpp)) +
                           "\" have a colour already");
    }
    return colours;
}

} // namespace

PixelImage decodeXpm(std::span<const char *const> lines)
{
    if (lines.empty() || !lines[0])
        fail(0, "no header");
    const Header header = readHeader(lines[0]);
    const std::size_t firstRow = 1 + std::size_t(header.colours);
    const std::size_t expectedLines = firstRow + std::size_t(header.height);
    // With 4 colours and 25 rows the array must hold exactly 1 + 4 + 25 = 30 lines.
    if (lines.size() != expectedLines)
        fail(0, "the header promises " + std::to_string(expectedLines) + " lines, there are " +
                    std::to_string(lines.size()));
    // This has to precede the length check, since strlen needs a real string.
    if (std::ranges::find(lines, nullptr) != lines.end())
        fail(std::size_t(std::ranges::find(lines, nullptr) - lines.begin()), "a null line");

    // Every row is measured before the picture is allocated, so a header
    // that lies about its width cannot ask for more memory than it holds.
    const std::size_t cpp = std::size_t(header.charsPerPixel);
    const std::size_t rowLength = std::size_t(header.width) * cpp;
    for (std::size_t line = firstRow; line < expectedLines; ++line) {
        if (std::strlen(lines[line]) != rowLength)
            fail(line, "a row must be " + std::to_string(rowLength) + " characters long");
    }

    const ColourTable colours = readColours(lines, header);
    PixelImage image(header.width, header.height);
    // Pixel art comes in runs, so a pixel that repeats the one before reuses
    // its colour rather than looking it up again.
    ColourTable::const_iterator colour = colours.end();
    for (int y = 0; y < header.height; ++y) {
        const std::size_t line = firstRow + std::size_t(y);
        const std::string_view row = lines[line];
        Pixel *out = image.row(y);
        for (std::size_t x = 0; x < std::size_t(header.width); ++x) {
            const std::string_view key = row.substr(x * cpp, cpp);
            // The end test comes first because the end iterator, which colour holds at the first
            // pixel, must not be dereferenced.
            if (colour == colours.end() || colour->first != key)
                colour = colours.find(key);
            if (colour == colours.end())
                fail(line, "the pixel \"" + std::string(key) + "\" has no colour");
            out[x] = colour->second;
        }
    }
    return image;
}
