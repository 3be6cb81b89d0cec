#pragma once

#include <string>

// The temporary files that replacing a file leaves for a moment beside it,
// named by SaveNames.h after this computer and process, so that a later save
// can tell which leftovers are of its kind and whether their writer is gone.

// The path of the number-th temporary file of this process for target.
std::wstring temporaryName(const std::wstring &target, int number);

// Removes the leftovers of target whose writer on this computer is gone. A
// running save, here or on another computer sharing the folder, may still be
// writing its own, so those stay. Best effort: a folder that cannot be listed
// simply keeps them.
void removeLeftovers(const std::wstring &target);
