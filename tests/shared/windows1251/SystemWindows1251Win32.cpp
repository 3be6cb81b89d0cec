#include "SystemWindows1251.h"

#include <doctest/doctest.h>

#include <windows.h>

// One piece of text at a time and without best fit, as a Windows program
// would write the count; '?' for what code page 1251 lacks.
std::string systemWindows1251(const std::string &utf8)
{
    wchar_t wide[4] = {};
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                           static_cast<int>(utf8.size()), wide, 4);
    if (length <= 0)
        return "?";
    char bytes[8] = {};
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, wide, length, bytes,
                                            sizeof bytes, "?", &usedDefault);
    if (written <= 0)
        FAIL("WideCharToMultiByte failed with error ", GetLastError());
    return std::string(bytes, written);
}

// Windows' code page 1251 (Wine's too) gives its unassigned byte 0x98 to the
// control character U+0098; glibc's iconv, and so the Linux build, does not.
// Beyond the BMP, Wine writes one '?' for each half of the surrogate pair.
// The file keeps the Linux bytes on both platforms.
const char SystemCharacterDifferences[] = "U+00 98 -> 3F not 98 \n";
const char SystemSequenceDifferences[] = "C2 98 -> 3F not 98 \n"
                                         "F0 90 80 80 -> 3F not 3F 3F and 196607 more\n"
                                         "F1 80 80 80 -> 3F not 3F 3F and 262143 more\n"
                                         "F2 80 80 80 -> 3F not 3F 3F and 262143 more\n"
                                         "F3 80 80 80 -> 3F not 3F 3F and 262143 more\n"
                                         "F4 80 80 80 -> 3F not 3F 3F and 65535 more\n";
