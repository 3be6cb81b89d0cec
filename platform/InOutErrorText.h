#pragma once

#include <string>

// What went wrong with a file, in the terms the error box uses on every
// platform.
enum class InOutCause { FileNotFound, InvalidFilename, TooManyOpenFiles, AccessDenied, Other };

// The cause of the system's own error number; each file backend sorts its
// system's numbers into the causes.
InOutCause inOutCause(int errorCode);

// "File not found", "Invalid filename", "Too many open files",
// "File access denied", or "I/O error N" with the system's own number. The
// error box adds the full stop.
std::string inOutErrorText(InOutCause cause, int errorCode);
