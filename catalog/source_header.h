// What a source tells the translation workflow in the text before its first "$$", which the
// build and the library skip: lines that start with "hshtab:" at their first byte,
//   hshtab: code-page 65001
//   hshtab: no-c-format IDS_URI_ERROR IDS_TIME_FORMAT
// the code page its texts are in (65001 for a host that reads UTF-8; the build carries it
// into the table), and the keys whose texts are not printf formats however they look. Other
// lines there stay free text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/finding.h"

namespace hshtab::catalog {

inline constexpr std::string_view kHeaderPrefix = "hshtab:";
inline constexpr int kUtf8CodePage = 65001;

// An entry a header line gives the table built from its source.
struct TableEntry {
    std::string key;
    std::string value;
};

struct SourceHeader {
    std::optional<int> codePage;          // of the first "code-page" line
    std::vector<std::string> notFormats;  // the keys of "no-c-format" lines, each once

    bool isNotFormat(std::string_view key) const;
    // What the header carries into the table, one entry for each line of a kind that has
    // one: "LS_CODEPAGE" and the code page in decimal for a code-page line. The command's
    // build adds each where the source holds no entry of that key; createHash, which skips
    // the header as the format says, adds none.
    std::vector<TableEntry> tableEntries() const;
};

// The header lines of `text` up to its first "$$" (or NUL, which ends a source). Each line
// that starts with "hshtab:" but is not one of the forms above, or names a key no source can
// hold, is a warning ("header-line") at its line in `file`, and is ignored.
SourceHeader readSourceHeader(std::string_view text, const std::string& file, base::FindingSink& sink);

}  // namespace hshtab::catalog
