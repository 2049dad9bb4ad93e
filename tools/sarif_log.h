// Findings as a SARIF 2.1.0 log, the form GCC writes with -fdiagnostics-format=sarif-file and
// code-scanning services read: one run of the tool `hshtab`, a rule per kind of finding.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/finding.h"

namespace hshtab::tool {

// The log of `findings`, in their order: each finding in a file a result with its code as the
// rule (described from base/finding_codes.h), its severity as the level, its text (after its
// place, for tables) as the message and its file and line as the location (a finding without
// a line covers its whole file); each failure of the command itself (no file) a notification
// of the run's invocation. Texts that are not UTF-8 get U+FFFD for each stray byte, since JSON
// is UTF-8.
std::string sarifLog(std::span<const base::Finding> findings, std::string_view toolVersion);

// A file name as a URI reference: an absolute path as a file: URI, a relative one relative;
// bytes other than letters, digits and -._~/ percent-encoded, and \ read as /.
std::string fileUri(std::string_view path);

}  // namespace hshtab::tool
