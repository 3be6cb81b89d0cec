#pragma once

#include <string>
#include <string_view>

// Replaces the file called fileName with exactly these bytes, or leaves it as
// it was and throws EInOutError. A symlink is followed and its target
// replaced; a replaced file keeps its permissions.
void writeTextFile(const std::string &fileName, std::string_view bytes);
