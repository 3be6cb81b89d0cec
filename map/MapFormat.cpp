#include "MapFormat.h"

#include "Windows1251.h"

#include <charconv>

namespace {

constexpr std::string_view LineEnd = "\r\n";

bool isAscii(unsigned char byte)
{
    return byte < 0x80;
}

// Length of the sequence at the start of text that is shaped like UTF-8 (a
// lead byte and its continuation bytes), or 1 when it is not one, so that a
// bad byte costs exactly one '?'.
std::size_t utf8SequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

constexpr char32_t NotACharacter = 0xFFFFFFFF;

std::size_t utf8Length(char32_t character)
{
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

// The character of a sequence of 2 to 4 bytes shaped like UTF-8, or
// NotACharacter where UTF-8 forbids it: a lead byte of five or more, a longer
// form than the character needs, a surrogate, or a value beyond U+10FFFF.
char32_t decodeUtf8(std::string_view sequence)
{
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (lead >= 0xF8)
        return NotACharacter;
    const unsigned char leadBits = 0x7F >> sequence.size();
    char32_t character = lead & leadBits;
    for (std::size_t i = 1; i < sequence.size(); ++i)
        character = (character << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (utf8Length(character) != sequence.size() || surrogate || character > 0x10FFFF)
        return NotACharacter;
    return character;
}

void appendLine(std::string &out, std::int32_t number)
{
    char digits[16];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    out.append(digits, result.ptr);
    out += LineEnd;
}

void appendRecord(std::string &out, TileCode code, std::int32_t column, std::int32_t row)
{
    appendLine(out, code);
    appendLine(out, column);
    appendLine(out, row);
}

} // namespace

std::string encodeTankCount(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::string_view rest = utf8.substr(i);
        const std::size_t length = utf8SequenceLength(rest);
        if (length == 1 && isAscii(rest[0])) {
            if (rest[0] != '\r' && rest[0] != '\n')
                out += rest[0];
        } else if (length == 1) {
            out += '?';
        } else {
            const char32_t character = decodeUtf8(rest.substr(0, length));
            out += character == NotACharacter ? '?' : toWindows1251(character);
        }
        i += length;
    }
    return out;
}

std::string formatMap(std::string_view tankCountUtf8, MarkerPosition tank, MarkerPosition flag,
                      const MapGrid &cells)
{
    std::string out = encodeTankCount(tankCountUtf8);
    out += LineEnd;
    appendLine(out, cellIndex(tank.left));
    appendLine(out, cellIndex(tank.top));
    for (std::int32_t row = 0; row < GridSize; ++row) {
        for (std::int32_t column = 0; column < GridSize; ++column) {
            if (cells[column][row] != Tile::Empty)
                appendRecord(out, cells[column][row], column, row);
        }
    }
    if (isFlagOnMap(flag))
        appendRecord(out, FlagCode, cellIndex(flag.left), cellIndex(flag.top));
    return out;
}
