#pragma once

#include <optional>
#include <string>

// The names of the temporary files that a save makes beside a map, one rule
// for both file backends: ".Map.btl.<host>.<pid>.<n>.tmp" for "Map.btl",
// so that a later save can tell which leftovers are of its kind, and on which
// computer and by which process they were made. The POSIX backend names files
// in UTF-8 (std::string), the Windows one in UTF-16 (std::wstring); each form
// is used with its own system's folder separators.

// The folder part of path with its separator ("maps/" of "maps/Map.btl"), or
// nothing for a bare name. A narrow path is separated by '/' alone, since a
// POSIX name may hold a backslash; a wide one by '\' or '/', as Windows takes
// either.
std::string folderPrefix(const std::string &path);
std::wstring folderPrefix(const std::wstring &path);

// The number-th temporary file that process pid on host makes for target, in
// target's folder.
template <class String>
String temporaryName(const String &target, const String &host, unsigned long pid, int number);

// How one try at a temporary name went: the file was made, the name was
// taken (by a leftover or another save), or the folder refused it.
enum class NameTry { Made, Taken, Refused };

// A folder that holds this many of one map's temporary files is full of
// leftovers: the save fails rather than trying names for ever.
inline constexpr int TemporaryNameTries = 101;

// Tries the numbers of the temporary names in turn from 0 with attempt(number),
// which answers a NameTry, until it makes the file or is refused, or the
// numbers run out; the answer is the last try's.
template <class Attempt> NameTry tryTemporaryNames(Attempt attempt)
{
    NameTry outcome = NameTry::Taken;
    for (int number = 0; number < TemporaryNameTries && outcome == NameTry::Taken; ++number)
        outcome = attempt(number);
    return outcome;
}

// What Windows' file search is given to list the temporary files of target:
// their folder and the start and end of their names, with a wildcard between.
template <class String> String temporaryNamePattern(const String &target);

// Whose a temporary file is: the computer's name and its process number.
template <class String> struct TemporaryOwner
{
    String host;
    unsigned long pid = 0;
};

// The owner of the file called name (a bare name, as a folder's listing gives
// it) if it is one of target's temporary files; nothing for any other name.
// Host names may hold dots, so the fields are taken from the right.
template <class String>
std::optional<TemporaryOwner<String>> temporaryOwner(const String &name, const String &target);
