// The Windows-1251 table and the tank count's encoder against glibc's iconv,
// which the encoder replaced and which must never drift from it.

#include "MapFormat.h"
#include "Windows1251.h"

#include <doctest/doctest.h>

#include <iconv.h>
#include <string>

namespace {

std::string utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// One character or sequence through iconv, '?' when it refuses it: the rule
// that the map format followed when it used iconv itself.
class IconvWindows1251
{
public:
    IconvWindows1251() : m_cd(iconv_open("WINDOWS-1251", "UTF-8"))
    {
        REQUIRE(m_cd != reinterpret_cast<iconv_t>(-1));
    }
    ~IconvWindows1251() { iconv_close(m_cd); }
    IconvWindows1251(const IconvWindows1251 &) = delete;
    IconvWindows1251 &operator=(const IconvWindows1251 &) = delete;

    char operator()(std::string sequence) const
    {
        char converted = '?';
        char *in = sequence.data();
        std::size_t inLeft = sequence.size();
        char *out = &converted;
        std::size_t outLeft = 1;
        if (iconv(m_cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1))
            converted = '?';
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return converted;
    }

private:
    iconv_t m_cd;
};

std::string hex(const std::string &bytes)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char byte : bytes) {
        out += Digits[byte >> 4];
        out += Digits[byte & 0xF];
        out += ' ';
    }
    return out;
}

} // namespace

TEST_CASE("the table gives iconv's byte for every character of the BMP")
{
    const IconvWindows1251 iconvByte;
    std::string differences;
    int held = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue; // no character: UTF-8 cannot carry a surrogate
        const char expected = iconvByte(utf8(c));
        const char actual = toWindows1251(c);
        held += c >= 0x80 && actual != '?';
        if (actual != expected)
            differences += hex(utf8(c)) + "-> " + hex({actual}) + "not " + hex({expected}) + '\n';
    }
    CHECK_MESSAGE(differences.empty(), differences);
    CHECK(held == 127); // the upper half, less the unassigned 0x98
}

// Every sequence of a lead byte and its continuation bytes, well-formed or
// not: each must become the one byte that iconv made of it.
TEST_CASE("the encoder gives iconv's byte for every sequence shaped like UTF-8")
{
    const IconvWindows1251 iconvByte;
    std::string differences;
    for (unsigned lead = 0xC0; lead <= 0xFF; ++lead) {
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const unsigned tails = 1u << (6 * (length - 1));
        for (unsigned tail = 0; tail < tails; ++tail) {
            std::string sequence(1, static_cast<char>(lead));
            for (int i = length - 2; i >= 0; --i)
                sequence += static_cast<char>(0x80 | (tail >> (6 * i) & 0x3F));
            const std::string expected(1, iconvByte(sequence));
            const std::string actual = encodeTankCount(sequence);
            if (actual != expected)
                differences += hex(sequence) + "-> " + hex(actual) + "not " + hex(expected) + '\n';
        }
    }
    CHECK_MESSAGE(differences.empty(), differences);
}
