#pragma once

#include <string>

// What went wrong with a file, in the terms the error box uses on every
// platform; each backend sorts its own system error numbers into these.
enum class InOutCause { FileNotFound, InvalidFilename, TooManyOpenFiles, AccessDenied, Other };

// "File not found", "Invalid filename", "Too many open files",
// "File access denied", or "I/O error N" with the system's own number. The
// error box adds the full stop.
std::string inOutErrorText(InOutCause cause, int errorCode);
