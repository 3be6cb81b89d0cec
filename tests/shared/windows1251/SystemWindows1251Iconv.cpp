#include "SystemWindows1251.h"

#include <doctest/doctest.h>

#include <iconv.h>

// glibc's iconv, whose rule the map format followed when it used iconv
// itself: one '?' for whatever it refuses or drops.
std::string systemWindows1251(const std::string &utf8)
{
    static const iconv_t cd = [] {
        const iconv_t opened = iconv_open("WINDOWS-1251", "UTF-8");
        REQUIRE(opened != reinterpret_cast<iconv_t>(-1));
        return opened;
    }();
    std::string sequence = utf8;
    char converted[8];
    char *in = sequence.data();
    std::size_t inLeft = sequence.size();
    char *out = converted;
    std::size_t outLeft = sizeof converted;
    const bool refused = iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Some characters (the tags from U+E0000) it takes and writes nothing for.
    return refused || out == converted ? "?" : std::string(converted, out);
}

const char SystemCharacterDifferences[] = "";
const char SystemSequenceDifferences[] = "";
