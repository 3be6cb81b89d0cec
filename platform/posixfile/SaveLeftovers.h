#pragma once

#include <string>

// The temporary files that replacing a file leaves for a moment beside it,
// named by SaveNames.h after this host and process, so that a later save can
// tell which leftovers are of its kind and whether their writer is gone.

// The name of the number-th temporary file of this process for name, in the
// same folder as name.
std::string temporaryName(const std::string &name, int number);

// Removes the leftovers of name (a name in folder, an open descriptor) whose
// writer on this machine is gone. A running save, here or on another machine
// sharing the folder, may still be writing its own, so those stay. Best
// effort: a folder that cannot be read simply keeps them.
void removeLeftovers(int folder, const std::string &name);
