// Feeds the map format arbitrary tank-count bytes, marker positions over the
// whole int32 range and arbitrary grids, and checks that the file always
// reads back as what went in. The checks use none of the format's own
// helpers or constants, so that a fault there cannot hide in both.

#include "MapFormat.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The game's numbers, written out here rather than taken from the editor.
constexpr int Cells = 20;      // cells a side
constexpr int CellPixels = 25; // pixels a cell side
constexpr int LastCellLeft = (Cells - 1) * CellPixels;
constexpr std::int32_t FlagRecordCode = 6;
static_assert(std::tuple_size_v<MapGrid> == Cells &&
              std::tuple_size_v<MapGrid::value_type> == Cells);

struct Input
{
    MarkerPosition tank;
    MarkerPosition flag;
    MapGrid cells{};
    std::string tankCount;
};

Input decode(const std::uint8_t *data, std::size_t size)
{
    Input input;
    std::int32_t positions[4] = {};
    const std::size_t positionBytes = std::min(size, sizeof positions);
    std::memcpy(positions, data, positionBytes);
    data += positionBytes;
    size -= positionBytes;
    input.tank = {positions[0], positions[1]};
    input.flag = {positions[2], positions[3]};
    for (int i = 0; i < Cells * Cells && size > 0; ++i, ++data, --size)
        input.cells[i % Cells][i / Cells] = *data % 6;
    input.tankCount.assign(reinterpret_cast<const char *>(data), size);
    return input;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<std::string> splitLines(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        require(end != std::string::npos); // the last line ends in CR LF too
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::int32_t number(const std::string &line)
{
    require(!line.empty() && line.size() <= 11);
    require(line == "0" || (line[0] != '0' && line.rfind("-0", 0) != 0)); // no padding
    char *end = nullptr;
    const long value = std::strtol(line.c_str(), &end, 10);
    require(*end == '\0');
    return static_cast<std::int32_t>(value);
}

// The text's characters as read by iconv in the given encoding, or nothing
// when the text is not valid there. Kept apart from the format's own
// encoder, so that the two check each other.
class CharacterReader
{
public:
    explicit CharacterReader(const char *encoding) : m_converter(iconv_open("UTF-32LE", encoding))
    {
        require(m_converter != reinterpret_cast<iconv_t>(-1));
    }
    ~CharacterReader() { iconv_close(m_converter); }
    CharacterReader(const CharacterReader &) = delete;
    CharacterReader &operator=(const CharacterReader &) = delete;

    std::optional<std::u32string> operator()(const std::string &text) const
    {
        iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
        std::u32string characters(text.size(), U'\0');
        char *in = const_cast<char *>(text.data());
        std::size_t inLeft = text.size();
        char *out = reinterpret_cast<char *>(characters.data());
        std::size_t outLeft = characters.size() * sizeof(char32_t);
        if (iconv(m_converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1))
            return std::nullopt;
        characters.resize(characters.size() - outLeft / sizeof(char32_t));
        return characters;
    }

private:
    iconv_t m_converter; // opened once: opening is the costly part
};

// Every character that Windows-1251 holds, with its byte: found by reading
// each byte through iconv, the other way round from the format's encoder.
std::unordered_map<char32_t, char> cp1251Bytes()
{
    const CharacterReader fromCp1251("CP1251");
    std::unordered_map<char32_t, char> bytes;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        if (const std::optional<std::u32string> character = fromCp1251(one))
            bytes.emplace(character->at(0), one[0]);
    }
    return bytes;
}

// Line 1 as the typed characters must give it: CR and LF dropped, every
// other character as its Windows-1251 byte, or '?' where that set has none.
std::string expectedFirstLine(const std::u32string &typed)
{
    static const std::unordered_map<char32_t, char> bytes = cp1251Bytes();
    std::string line;
    for (const char32_t c : typed) {
        if (c == U'\r' || c == U'\n')
            continue;
        const auto found = bytes.find(c);
        line += found != bytes.end() ? found->second : '?';
    }
    return line;
}

bool isAscii(char byte)
{
    return static_cast<unsigned char>(byte) < 0x80;
}

// For any bytes, UTF-8 or not: each ASCII byte but CR and LF comes through
// as itself and in order, and each run of other bytes becomes one character
// for each sequence of at most four bytes, every one a byte beyond ASCII or
// '?'. An ASCII '?' makes the split ambiguous, so every split is tried.
bool keepsAsciiAndReplacesTheRest(const std::string &typed, const std::string &line)
{
    const auto standsIn = [](char byte) {
        return byte == '?' || !isAscii(byte);
    };
    std::vector<bool> reachable(line.size() + 1, false);
    reachable[0] = true;
    for (std::size_t i = 0; i < typed.size();) {
        std::vector<bool> next(line.size() + 1, false);
        if (isAscii(typed[i])) {
            const char byte = typed[i++];
            if (byte == '\r' || byte == '\n')
                continue;
            for (std::size_t at = 0; at < line.size(); ++at)
                next[at + 1] = reachable[at] && line[at] == byte;
        } else {
            std::size_t run = 0;
            while (i < typed.size() && !isAscii(typed[i]))
                ++i, ++run;
            const std::size_t fewest = (run + 3) / 4;
            for (std::size_t at = 0; at < line.size(); ++at) {
                if (!reachable[at])
                    continue;
                for (std::size_t n = 1;
                     n <= run && at + n <= line.size() && standsIn(line[at + n - 1]); ++n) {
                    if (n >= fewest)
                        next[at + n] = true;
                }
            }
        }
        reachable.swap(next);
    }
    return reachable[line.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Input input = decode(data, size);
    const std::string bytes = formatMap(input.tankCount, input.tank, input.flag, input.cells);
    const std::vector<std::string> lines = splitLines(bytes);

    std::size_t painted = 0;
    for (const auto &column : input.cells)
        for (TileCode code : column)
            painted += code != 0;
    const bool flagOnMap = input.flag.left >= 0 && input.flag.left <= LastCellLeft &&
                           input.flag.top >= 0 && input.flag.top <= LastCellLeft;
    require(lines.size() == 3 + 3 * painted + (flagOnMap ? 3 : 0));

    for (const std::string &line : lines)
        require(line.find_first_of("\r\n") == std::string::npos);
    require(keepsAsciiAndReplacesTheRest(input.tankCount, lines[0]));
    static const CharacterReader fromUtf8("UTF-8");
    if (const std::optional<std::u32string> typed = fromUtf8(input.tankCount))
        require(lines[0] == expectedFirstLine(*typed));

    // C++'s '/' truncates toward zero, as the game's reader expects.
    require(number(lines[1]) == input.tank.left / CellPixels);
    require(number(lines[2]) == input.tank.top / CellPixels);

    std::size_t line = 3;
    for (int row = 0; row < Cells; ++row) {
        for (int column = 0; column < Cells; ++column) {
            if (input.cells[column][row] == 0)
                continue;
            require(number(lines[line]) == input.cells[column][row]);
            require(number(lines[line + 1]) == column);
            require(number(lines[line + 2]) == row);
            line += 3;
        }
    }
    if (flagOnMap) {
        require(number(lines[line]) == FlagRecordCode);
        require(number(lines[line + 1]) == input.flag.left / CellPixels);
        require(number(lines[line + 2]) == input.flag.top / CellPixels);
    }
    return 0;
}
