/*
 * Builds a PNG in memory from a header, one compressed data chunk and an end chunk. Pixels pass
 * through the row filter, which turns flat areas and repeated rows into runs of equal bytes, and
 * then through a small deflate encoder that knows only literals and repeats of the previous byte.
 * Both checksums are computed here: Adler-32 over the filtered bytes inside the zlib stream,
 * CRC-32 over each chunk.
 */
#include "PngFile.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

void put32BigEndian(std::string &out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char(value >> shift & 0xff);
}

std::uint32_t crc32(const std::string &bytes)
{
    // Built once, on the first call. Entry n is byte n after eight shift steps, so the loop below
    // takes a whole byte at a time.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> result{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            result[n] = c;
        }
        return result;
    }();
    std::uint32_t crc = 0xffffffffu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

std::uint32_t adler32(const std::string &bytes)
{
    std::uint32_t a = 1, b = 0;
    for (const char byte : bytes) {
        // Reducing at every step keeps both sums below 65536, so they pack into one 32-bit word.
        a = (a + static_cast<unsigned char>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// Writes bits from the least significant end, as deflate packs them.
class BitWriter
{
public:
    void bits(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_byte = std::uint8_t(m_byte | ((value >> i & 1) << m_used));
            if (++m_used == 8)
                flush();
        }
    }
    // Huffman codes go most significant bit first.
    void code(std::uint32_t value, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            bits(value >> i & 1, 1);
    }
    std::string finish()
    {
        // A partly filled last byte goes out with zeros in its unused high bits.
        if (m_used > 0)
            flush();
        return m_out;
    }

private:
    void flush()
    {
        m_out += char(m_byte);
        m_byte = 0;
        m_used = 0;
    }
    std::string m_out;
    std::uint8_t m_byte = 0;
    int m_used = 0;
};

// A symbol of deflate's fixed literal/length code.
void fixedSymbol(BitWriter &out, int symbol)
{
    // Code lengths differ by range, and the decoder tells them apart by their leading bits. The
    // end-of-block symbol 256 becomes seven zero bits.
    if (symbol < 144)
        out.code(0x30 + std::uint32_t(symbol), 8);
    else if (symbol < 256)
        out.code(0x190 + std::uint32_t(symbol - 144), 9);
    else if (symbol < 280)
        out.code(std::uint32_t(symbol - 256), 7);
    else
        out.code(0xc0 + std::uint32_t(symbol - 280), 8);
}

// "Repeat the byte before, `length` times" (3 to 258).
void repeatPrevious(BitWriter &out, int length)
{
    static constexpr int base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    // Walks down to the largest base not above the length, so a length under 3 would run off the
    // table. Length 20 stops at base 19, index 12: symbol 269, then the remainder 1 in two extra
    // bits.
    int code = 28;
    while (base[code] > length)
        --code;
    fixedSymbol(out, 257 + code);
    out.bits(std::uint32_t(length - base[code]), extra[code]);
    out.code(0, 5); // distance 1
}

std::string zlibStream(const std::string &data)
{
    BitWriter out;
    out.bits(1, 1); // the last block
    out.bits(1, 2); // fixed codes
    std::size_t at = 0;
    while (at < data.size()) {
        std::size_t run = 0;
        // The first byte has no predecessor, so it is always a literal. Seven equal bytes at the
        // start become one literal and a repeat of 6; a run past 258 continues in the next round,
        // and a remainder of 1 or 2 goes out as literals.
        while (at > 0 && run < 258 && at + run < data.size() && data[at + run] == data[at - 1])
            ++run;
        if (run >= 3) {
            repeatPrevious(out, int(run));
            at += run;
        } else {
            fixedSymbol(out, static_cast<unsigned char>(data[at]));
            ++at;
        }
    }
    fixedSymbol(out, 256);           // end of block
    std::string stream = "\x78\x01"; // deflate, 32 KiB window, no dictionary
    stream += out.finish();
    put32BigEndian(stream, adler32(data));
    return stream;
}

// Each row with its filter byte: 2 (up) where it repeats the row above,
// 1 (sub) otherwise.
std::string filteredRows(const PixelImage &image)
{
    std::string data;
    for (int y = 0; y < image.height; ++y) {
        const Pixel *row = image.row(y);
        const bool repeats = y > 0 && std::equal(row, row + image.width, image.row(y - 1));
        data += char(repeats ? 2 : 1);
        // The filter takes the pixel left of the first one as zero, so this starts afresh on each
        // row.
        std::array<unsigned char, 4> left{};
        for (int x = 0; x < image.width; ++x) {
            const Pixel p = row[x];
            const std::array<unsigned char, 4> rgba = {
                static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 24)};
            // The difference wraps modulo 256, as the decoder's addition does: 0x10 after 0xF0 is
            // stored as 0x20.
            for (std::size_t i = 0; i < 4; ++i)
                data += repeats ? char(0) : char(rgba[i] - left[i]);
            left = rgba;
        }
    }
    return data;
}

void chunk(std::string &out, const char *type, const std::string &data)
{
    put32BigEndian(out, std::uint32_t(data.size()));
    // The CRC covers the type and the data but not the length before them.
    const std::string typed = type + data;
    out += typed;
    put32BigEndian(out, crc32(typed));
}

} // namespace

std::string pngFile(const PixelImage &image)
{
    std::string header;
    put32BigEndian(header, std::uint32_t(image.width));
    put32BigEndian(header, std::uint32_t(image.height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header +=
        std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, filters, no interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibStream(filteredRows(image)));
    chunk(png, "IEND", {});
    return png;
}
