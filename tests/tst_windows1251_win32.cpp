// The Windows-1251 table against Windows' own converter, one character at a
// time and without best fit, as a Windows program would write the count.

#include "MapFormat.h"
#include "Windows1251.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <string>

namespace {

// The bytes WideCharToMultiByte writes for UTF-16 text, with '?' for what
// code page 1251 lacks.
std::string windowsBytes(const std::wstring &text)
{
    char bytes[8] = {};
    BOOL usedDefault = FALSE;
    const int written =
        WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                            bytes, sizeof bytes, "?", &usedDefault);
    if (written <= 0)
        FAIL("WideCharToMultiByte failed with error ", GetLastError());
    return std::string(bytes, written);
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

} // namespace

TEST_CASE("the table gives Windows' byte for every character of the BMP")
{
    std::string differences;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue; // half a pair, not a character
        const std::string expected = windowsBytes(std::wstring(1, static_cast<wchar_t>(c)));
        const std::string actual(1, toWindows1251(c));
        if (actual != expected) {
            differences += "U+" + hex({static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)}) +
                           "-> " + hex(actual) + "not " + hex(expected) + '\n';
        }
    }
    // Windows' code page 1251 (Wine's too) gives its unassigned byte 0x98 to
    // the control character U+0098; glibc's iconv, and so the Linux build,
    // does not. The file keeps the Linux bytes on both platforms.
    CHECK(differences == "U+00 98 -> 3F not 98 \n");
}

TEST_CASE("a character beyond the BMP")
{
    // U+1F642 as the surrogate pair that Windows passes around.
    const std::string windows = windowsBytes(L"\xD83D\xDE42");
    MESSAGE("WideCharToMultiByte writes ", hex(windows), "for U+1F642");
    CHECK(encodeTankCount("\xF0\x9F\x99\x82") == "?");
}
