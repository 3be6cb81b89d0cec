#pragma once

#include <string>

// The file APIs take UTF-16 names; the rest of the program speaks UTF-8.
// Throws EInOutError(ERROR_INVALID_NAME) for bytes that are not UTF-8.
std::wstring widePath(const std::string &utf8);
