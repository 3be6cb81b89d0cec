#pragma once

#include <string>
#include <string_view>

// The platform's classes hold UTF-8; Win32's wide functions take UTF-16.
std::wstring widened(std::string_view utf8);
std::string narrowed(std::wstring_view utf16);
