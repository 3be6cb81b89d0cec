/*
 * Converts one Unicode character to its Windows-1251 byte. The table in byte order is turned into
 * a second one sorted by character while the program is compiled, so a lookup needs no set-up call
 * and changes no state. ASCII skips the tables, and the rest is found by binary search.
 */
#include "Windows1251.h"

#include <algorithm>
#include <array>

namespace {

// The characters of the bytes 0x80 to 0xFF; 0x98 is unassigned. The lower
// half is ASCII.
constexpr char16_t UpperHalf[128] = {
    u'\u0402',
    u'\u0403',
    u'\u201A',
    u'\u0453',
    u'\u201E',
    u'\u2026',
    u'\u2020',
    u'\u2021',
    u'\u20AC',
    u'\u2030',
    u'\u0409',
    u'\u2039',
    u'\u040A',
    u'\u040C',
    u'\u040B',
    u'\u040F',
    u'\u0452',
    u'\u2018',
    u'\u2019',
    u'\u201C',
    u'\u201D',
    u'\u2022',
    u'\u2013',
    u'\u2014',
    0,
    u'\u2122',
    u'\u0459',
    u'\u203A',
    u'\u045A',
    u'\u045C',
    u'\u045B',
    u'\u045F',
    u'\u00A0',
    u'\u040E',
    u'\u045E',
    u'\u0408',
    u'\u00A4',
    u'\u0490',
    u'\u00A6',
    u'\u00A7',
    u'\u0401',
    u'\u00A9',
    u'\u0404',
    u'\u00AB',
    u'\u00AC',
    u'\u00AD',
    u'\u00AE',
    u'\u0407',
    u'\u00B0',
    u'\u00B1',
    u'\u0406',
    u'\u0456',
    u'\u0491',
    u'\u00B5',
    u'\u00B6',
    u'\u00B7',
    u'\u0451',
    u'\u2116',
    u'\u0454',
    u'\u00BB',
    u'\u0458',
    u'\u0405',
    u'\u0455',
    u'\u0457',
    // 0xC0 to 0xFF: А to я, in alphabetical order without Ё and ё.
    u'\u0410',
    u'\u0411',
    u'\u0412',
    u'\u0413',
    u'\u0414',
    u'\u0415',
    u'\u0416',
    u'\u0417',
    u'\u0418',
    u'\u0419',
    u'\u041A',
    u'\u041B',
    u'\u041C',
    u'\u041D',
    u'\u041E',
    u'\u041F',
    u'\u0420',
    u'\u0421',
    u'\u0422',
    u'\u0423',
    u'\u0424',
    u'\u0425',
    u'\u0426',
    u'\u0427',
    u'\u0428',
    u'\u0429',
    u'\u042A',
    u'\u042B',
    u'\u042C',
    u'\u042D',
    u'\u042E',
    u'\u042F',
    u'\u0430',
    u'\u0431',
    u'\u0432',
    u'\u0433',
    u'\u0434',
    u'\u0435',
    u'\u0436',
    u'\u0437',
    u'\u0438',
    u'\u0439',
    u'\u043A',
    u'\u043B',
    u'\u043C',
    u'\u043D',
    u'\u043E',
    u'\u043F',
    u'\u0440',
    u'\u0441',
    u'\u0442',
    u'\u0443',
    u'\u0444',
    u'\u0445',
    u'\u0446',
    u'\u0447',
    u'\u0448',
    u'\u0449',
    u'\u044A',
    u'\u044B',
    u'\u044C',
    u'\u044D',
    u'\u044E',
    u'\u044F',
};

// Keeps the byte beside its character, because sorting loses the position that the byte follows
// from.
struct Entry
{
    char16_t character;
    unsigned char byte;
};

// The upper half sorted by character, for a binary search.
constexpr std::array<Entry, 128> ByCharacter = [] {
    std::array<Entry, 128> entries{};
    // The position gives the byte: U+20AC at index 8 gets 0x88. The unassigned 0x98 enters with
    // character 0.
    for (int i = 0; i < 128; ++i)
        entries[i] = {UpperHalf[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(entries.begin(), entries.end(),
              [](Entry a, Entry b) { return a.character < b.character; });
    return entries;
}();

} // namespace

char toWindows1251(char32_t character)
{
    // This must come before the search: the table has no ASCII, and character 0 would otherwise
    // match the unassigned entry and return 0x98.
    if (character < 0x80)
        return static_cast<char>(character);
    // Comparing as char32_t keeps characters beyond U+FFFF whole, so they cannot match an entry by
    // their low 16 bits.
    const auto found =
        std::lower_bound(ByCharacter.begin(), ByCharacter.end(), character,
                         [](Entry entry, char32_t wanted) { return entry.character < wanted; });
    // The search stops at the first entry not below the character, which may be a different one:
    // U+00A1 lands on U+00A4. Past U+2122, the largest entry, it returns end(), which must be
    // tested before it is dereferenced.
    if (found == ByCharacter.end() || found->character != character)
        return '?';
    // Where char is signed this value is negative, but its bits are still the byte.
    return static_cast<char>(found->byte);
}
