#pragma once

#include <string>
#include <string_view>

// Gives the file called fileName exactly these bytes, or throws EInOutError.
// A symlink is followed. A regular file is replaced whole, keeping its owner,
// group and mode, so a failed save leaves it as it was; where replacing would
// change what the file is or who may use it (devices, FIFOs, hard links, a
// folder that takes no new file), the bytes are written into it instead.
void writeTextFile(const std::string &fileName, std::string_view bytes);
