// What a verb writes to a file named on its command line: complete or not at all, through a
// temporary file beside it (platform/file_io.h), or to standard output for "-".
#pragma once

#include <string_view>

#include "base/finding.h"
#include "tools/file_kind.h"

namespace hshtab::tool {

// Writes `text` to `path` ("-" for stdout). False once `sink` has been told why it failed (a
// failed write to stdout the command names as it ends); a file that stood at `path` is then
// left as it was.
bool writeOutputFile(const char* path, std::string_view text, base::FindingSink& sink);

// True, once `sink` has been told so, when `output` names the same file as `input`: writing
// the output would replace the input it is made from.
bool replacesItsInput(const char* input, const char* output, base::FindingSink& sink);

// True, once `sink` has been told so, when the file at `output` (`role` in the verb's synopsis)
// holds another kind of file than the verb writes there: no verb replaces a table, a PO file
// or a source with something else. A missing or empty file, and "-", hold nothing.
bool holdsOtherThan(const char* output, std::string_view role, FileKind writes, base::FindingSink& sink);

}  // namespace hshtab::tool
