#pragma once

// Wide text as UTF-8, for the tests' comparisons and failure messages: wchar_t
// holds UTF-16 on Windows and UTF-32 elsewhere, and both are read here, so
// one source serves the shared and the Windows-only tests.
#include <string>
#include <string_view>

inline std::string narrow(std::wstring_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            const bool high = c >= 0xD800 && c < 0xDC00;
            const bool lowNext =
                i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
            if (high && lowNext)
                c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
            else if (c >= 0xD800 && c < 0xE000)
                c = 0xFFFD; // a lone surrogate names no character
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A C string from Windows (a BSTR, a buffer) may be null: it reads as empty.
inline std::string narrow(const wchar_t *text)
{
    return text ? narrow(std::wstring_view(text)) : std::string();
}
