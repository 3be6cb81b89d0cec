// The map format's Windows-1251 table and the tank count's encoder against
// the system's own converter (windows1251/): glibc's iconv and Windows'
// WideCharToMultiByte.

#include "MapFormat.h"
#include "SystemWindows1251.h"
#include "Windows1251.h"

#include <doctest/doctest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::string utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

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

// The differences of one lead byte that come out alike, as one line: the
// first sequence, and how many more there were.
class SequenceDifferences
{
public:
    void add(const std::string &sequence, const std::string &actual, const std::string &expected)
    {
        const std::string line = hex(actual) + "not " + hex(expected);
        const auto key = std::make_pair(sequence.front(), line);
        auto found = m_counts.find(key);
        if (found == m_counts.end()) {
            m_counts.emplace(key, 1);
            m_firsts.push_back({sequence, key});
        } else {
            ++found->second;
        }
    }

    std::string text() const
    {
        std::string out;
        for (const auto &[sequence, key] : m_firsts) {
            out += hex(sequence) + "-> " + key.second;
            if (const int more = m_counts.at(key) - 1; more > 0)
                out += "and " + std::to_string(more) + " more";
            out += '\n';
        }
        return out;
    }

private:
    using Key = std::pair<char, std::string>;
    std::map<Key, int> m_counts;
    std::vector<std::pair<std::string, Key>> m_firsts;
};

} // namespace

TEST_CASE("the table gives the system's byte for every character of the BMP")
{
    std::string differences;
    int held = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue; // no character: UTF-8 cannot carry a surrogate
        const std::string expected = systemWindows1251(utf8(c));
        const std::string actual(1, toWindows1251(c));
        held += c >= 0x80 && actual != "?";
        if (actual != expected) {
            differences += "U+" + hex({static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)}) +
                           "-> " + hex(actual) + "not " + hex(expected) + '\n';
        }
    }
    CHECK(differences == SystemCharacterDifferences);
    CHECK(held == 127); // the upper half, less the unassigned 0x98
}

// Every sequence of a lead byte and its continuation bytes, well-formed or
// not: each must become the one byte that the system's converter makes of it.
TEST_CASE("the encoder gives the system's byte for every sequence shaped like UTF-8")
{
    SequenceDifferences differences;
    for (unsigned lead = 0xC0; lead <= 0xFF; ++lead) {
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const unsigned tails = 1u << (6 * (length - 1));
        for (unsigned tail = 0; tail < tails; ++tail) {
            std::string sequence(1, static_cast<char>(lead));
            for (int i = length - 2; i >= 0; --i)
                sequence += static_cast<char>(0x80 | (tail >> (6 * i) & 0x3F));
            const std::string expected = systemWindows1251(sequence);
            const std::string actual = encodeTankCount(sequence);
            if (actual != expected)
                differences.add(sequence, actual, expected);
        }
    }
    CHECK(differences.text() == SystemSequenceDifferences);
}

TEST_CASE("a character beyond the BMP")
{
    MESSAGE("the system's converter writes ", hex(systemWindows1251(utf8(0x1F642))), "for U+1F642");
    CHECK(encodeTankCount(utf8(0x1F642)) == "?");
}
