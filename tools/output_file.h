// What a verb writes: a whole text to a file through a replacement file (temporary, flushed,
// renamed into place), or to stdout for "-".
#pragma once

#include <string_view>

namespace hshtab::tool {

// Writes `text` to `path` complete or not at all; says on stderr why it failed.
bool writeOutput(const char* path, std::string_view text);

// Whether two paths name one existing file.
bool isSameFile(const char* a, const char* b);

}  // namespace hshtab::tool
