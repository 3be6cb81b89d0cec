#pragma once

#include <string>

// The system's own UTF-8 to Windows-1251 converter, one file per platform:
// the bytes it makes of the text, "?" where it refuses the text or the code
// page lacks a character.
std::string systemWindows1251(const std::string &utf8);

// Where the system's converter is known to differ from the map format's
// table, one line per character as the table test reports it, and from the
// encoder, one line per lead byte and difference.
extern const char SystemCharacterDifferences[];
extern const char SystemSequenceDifferences[];
