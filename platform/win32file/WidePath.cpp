/*
 * Converts a name with two MultiByteToWideChar calls: the first checks the bytes and counts the
 * UTF-16 units, the second fills a string of that size.
 */
#include "WidePath.h"

#include "EInOutError.h"

#include <windows.h>

std::wstring widePath(const std::string &utf8)
{
    // The call fails on a zero length, so an empty name returns first.
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                           static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0)
        throw EInOutError(ERROR_INVALID_NAME);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), length);
    return wide;
}
