#include "MapFormat.h"

#include <charconv>
#include <iconv.h>

namespace {

constexpr std::string_view LineEnd = "\r\n";

bool isAscii(unsigned char byte)
{
    return byte < 0x80;
}

// Length of the well-formed UTF-8 sequence at the start of text, or 1 when it
// is not one, so that a bad byte costs exactly one '?'.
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

class Cp1251Encoder
{
public:
    Cp1251Encoder() : m_cd(iconv_open("CP1251", "UTF-8")) {}
    ~Cp1251Encoder()
    {
        if (isOpen())
            iconv_close(m_cd);
    }
    Cp1251Encoder(const Cp1251Encoder &) = delete;
    Cp1251Encoder &operator=(const Cp1251Encoder &) = delete;

    // Appends one character to out, or '?' when Windows-1251 cannot hold it.
    void appendCharacter(std::string_view character, std::string &out)
    {
        char converted = '?';
        if (isOpen()) {
            char *in = const_cast<char *>(character.data());
            std::size_t inLeft = character.size();
            char *outPtr = &converted;
            std::size_t outLeft = 1;
            if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
                converted = '?';
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        out += converted;
    }

private:
    bool isOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd;
};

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
        } else {
            // Opening a converter loads a module, so each thread opens one,
            // and only once it meets a character beyond ASCII.
            thread_local Cp1251Encoder encoder;
            encoder.appendCharacter(rest.substr(0, length), out);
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
