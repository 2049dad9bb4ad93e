// What a verb writes to a file named on its command line: complete or not at all, through a
// temporary file beside it (platform/file_io.h), or to standard output for "-". The one rule
// of every output: it never replaces a file the verb reads, a file of another kind, a source
// of another language, a read-only file, a device or a FIFO (into which only a SARIF log is
// written, as a stream); a symbolic link, dangling or not, stays and leads to the new file.
#pragma once

#include <string_view>

#include "base/finding.h"
#include "tools/file_kind.h"

namespace hshtab::tool {

// Whether a FIFO or a character device at the path takes the text as a stream (a SARIF log
// into `>(jq .)` or /dev/stderr), or is refused as every other output refuses it.
enum class Streams { refused, written };

// Writes `text` to `path` ("-" for stdout). False once `sink` has been told why it failed (a
// failed write to stdout the command names as it ends); a file that stood at `path` is then
// left as it was.
bool writeOutputFile(const char* path, std::string_view text, base::FindingSink& sink,
                     Streams streams = Streams::refused);

// True when `a` and `b` name one file, or would once written: the same file where both
// exist, else the same path once links and "." and ".." are resolved. "-" is no file.
bool isSameFile(const char* a, const char* b);

// True, once `sink` has been told so, when `output` names the same file as `input`: writing
// the output would replace the input it is made from.
bool replacesItsInput(const char* input, const char* output, base::FindingSink& sink);

// True, once `sink` has been told so, when the file at `output` (`role` in the verb's synopsis)
// holds another kind of file than the verb writes there: no verb replaces a table, a PO file,
// a SARIF log or a source with something else. A missing or empty file, and "-", hold nothing.
bool holdsOtherThan(const char* output, std::string_view role, FileKind writes, base::FindingSink& sink);

// True, once `sink` has been told so, when the source at `output` is of another language than
// the source `text` that would replace it (`what` names it: "the import"): a translation is
// never replaced by the base or another language. A source without a LS_USPRIMARYLANGUAGE
// entry counts as English (0x09), as the library reads it.
bool holdsOtherLanguage(const char* output, std::string_view text, std::string_view what, base::FindingSink& sink);

// Refuses, with the reason on `sink`, what may not be replaced (platform::replacementRefusal),
// before a verb does its work: false when `path` may be written.
bool refusesReplacement(const char* path, Streams streams, base::FindingSink& sink);

}  // namespace hshtab::tool
