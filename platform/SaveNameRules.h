#pragma once

// The one set of rules behind SaveNames.h, for the files that instantiate
// it: SaveNamesNarrow.cpp (std::string, the POSIX backend's) and
// SaveNamesWide.cpp (std::wstring, the Windows one's). Each width in an
// object file of its own, so that a program links only the width it uses
// from the static library, and the tests link both.

#include "SaveNames.h"

#include <string_view>

namespace saveNameRules {

// An ASCII text in either form.
template <class String> String ascii(std::string_view text)
{
    return String(text.begin(), text.end());
}

template <class String> String prefixBefore(const String &path, const String &separators)
{
    const auto separator = path.find_last_of(separators);
    return separator == String::npos ? String() : path.substr(0, separator + 1);
}

// ".Map.btl." for "maps/Map.btl": what every temporary name of target starts with.
template <class String> String stem(const String &target)
{
    const auto dot = ascii<String>(".");
    return dot + target.substr(folderPrefix(target).size()) + dot;
}

template <class String> bool allDigits(const String &text)
{
    return !text.empty() && text.find_first_not_of(ascii<String>("0123456789")) == String::npos;
}

template <class String> bool endsWith(const String &text, const String &tail)
{
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace saveNameRules

template <class String>
String temporaryName(const String &target, const String &host, unsigned long pid, int number)
{
    using namespace saveNameRules;
    const auto dot = ascii<String>(".");
    return folderPrefix(target) + stem(target) + host + dot + ascii<String>(std::to_string(pid)) +
           dot + ascii<String>(std::to_string(number)) + ascii<String>(".tmp");
}

template <class String> String temporaryNamePattern(const String &target)
{
    using namespace saveNameRules;
    return folderPrefix(target) + stem(target) + ascii<String>("*.tmp");
}

template <class String>
std::optional<TemporaryOwner<String>> temporaryOwner(const String &name, const String &target)
{
    using namespace saveNameRules;
    const String head = stem(target);
    const String tail = ascii<String>(".tmp");
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        !endsWith(name, tail))
        return std::nullopt;
    // host.pid.number
    const String middle = name.substr(head.size(), name.size() - head.size() - tail.size());
    const auto numberDot = middle.rfind('.');
    if (numberDot == String::npos || numberDot == 0)
        return std::nullopt;
    const auto pidDot = middle.rfind('.', numberDot - 1);
    if (pidDot == String::npos || pidDot == 0)
        return std::nullopt;
    const String pid = middle.substr(pidDot + 1, numberDot - pidDot - 1);
    // Nine digits fit any system's process number; 0 is no process's.
    if (pid.size() > 9 || !allDigits(pid) || !allDigits(middle.substr(numberDot + 1)))
        return std::nullopt;
    TemporaryOwner<String> owner{middle.substr(0, pidDot), std::stoul(pid)};
    if (owner.pid == 0)
        return std::nullopt;
    return owner;
}
