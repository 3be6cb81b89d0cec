// Feeds the map format arbitrary tank-count bytes, marker positions over the
// whole int32 range and arbitrary grids, and checks that the file always
// reads back as what went in.

#include "MapFormat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <optional>
#include <string>
#include <vector>

namespace {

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
    for (int i = 0; i < GridSize * GridSize && size > 0; ++i, ++data, --size)
        input.cells[i % GridSize][i / GridSize] = *data % 6;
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Input input = decode(data, size);
    const std::string bytes = formatMap(input.tankCount, input.tank, input.flag, input.cells);
    const std::vector<std::string> lines = splitLines(bytes);

    std::size_t painted = 0;
    for (const auto &column : input.cells)
        for (TileCode code : column)
            painted += code != Empty;
    const bool flagOnMap = input.flag.left >= 0 && input.flag.left <= 475 && input.flag.top >= 0 &&
                           input.flag.top <= 475;
    require(lines.size() == 3 + 3 * painted + (flagOnMap ? 3 : 0));

    for (const std::string &line : lines)
        require(line.find_first_of("\r\n") == std::string::npos);
    require(lines[0] == encodeTankCount(input.tankCount));
    // Read back as Windows-1251, line 1 holds every typed character but line
    // breaks, each as itself or, beyond ASCII, as '?' where that set has none.
    static const CharacterReader fromUtf8("UTF-8");
    static const CharacterReader fromCp1251("CP1251");
    if (std::optional<std::u32string> typed = fromUtf8(input.tankCount)) {
        std::erase_if(*typed, [](char32_t c) { return c == U'\r' || c == U'\n'; });
        const std::optional<std::u32string> written = fromCp1251(lines[0]);
        require(written && written->size() == typed->size());
        for (std::size_t i = 0; i < typed->size(); ++i)
            require((*written)[i] == (*typed)[i] || ((*written)[i] == U'?' && (*typed)[i] >= 0x80));
    }

    require(number(lines[1]) == input.tank.left / CellSize);
    require(number(lines[2]) == input.tank.top / CellSize);

    std::size_t line = 3;
    for (int row = 0; row < GridSize; ++row) {
        for (int column = 0; column < GridSize; ++column) {
            if (input.cells[column][row] == Empty)
                continue;
            require(number(lines[line]) == input.cells[column][row]);
            require(number(lines[line + 1]) == column);
            require(number(lines[line + 2]) == row);
            line += 3;
        }
    }
    if (flagOnMap) {
        require(number(lines[line]) == FlagCode);
        require(number(lines[line + 1]) == input.flag.left / CellSize);
        require(number(lines[line + 2]) == input.flag.top / CellSize);
    }
    return 0;
}
