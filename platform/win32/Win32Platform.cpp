/*
 * Tells the portable code that a display exists and lowercases text by way of wide characters.
 */
#include "Drivers.h"
#include "Unicode.h"

#include <windows.h>

// A Windows program always has its desktop.
bool platformHasDisplay()
{
    return true;
}

std::string platformLowerCase(std::string_view text)
{
    const std::wstring wide = widened(text);
    if (wide.empty())
        return {};
    // The first call only measures: the explicit source length keeps a terminating null out of the
    // count.
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide.c_str(),
                                     int(wide.size()), nullptr, 0, nullptr, nullptr, 0);
    std::wstring lower(std::size_t(length), L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide.c_str(), int(wide.size()),
                  lower.data(), length, nullptr, nullptr, 0);
    return narrowed(lower);
}
