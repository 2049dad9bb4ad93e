// What a source tells the translation workflow in the text before its first "$$", which the
// build and the library skip: lines that start with "hshtab:" at their first byte,
//   hshtab: code-page 65001
//   hshtab: no-c-format IDS_URI_ERROR IDS_TIME_FORMAT
//   hshtab: plural-forms nplurals=4; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 3;
// the code page its texts are in (65001 for a host that reads UTF-8), the keys whose
// texts are not printf formats however they look, and the translation's own plural rule,
// as a PO header's Plural-Forms gives it. `hshtab build` carries the code page and the rule
// into the table, as its LS_CODEPAGE and LS_PLURALFORMS entries. Other lines there stay free
// text.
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

// An entry a header line gives the table built from its source, and the line it stands on.
struct TableEntry {
    std::string key;
    std::string value;
    std::size_t line = 0;
};

struct SourceHeader {
    std::optional<int> codePage;          // of the first "code-page" line
    std::vector<std::string> notFormats;  // the keys of "no-c-format" lines, each once
    std::optional<std::string> pluralForms;  // the rule of the first "plural-forms" line, when it reads
    std::size_t codePageLine = 0;
    std::size_t pluralFormsLine = 0;

    bool isNotFormat(std::string_view key) const;
    // What the header carries into the table, one entry for each line of a kind that has
    // one: "LS_CODEPAGE" with the code page in decimal, "LS_PLURALFORMS" with the rule. The
    // command's build adds each where the source holds no entry of that key; createHash,
    // which skips the header as the format says, adds none.
    std::vector<TableEntry> tableEntries() const;
};

// Whether `line` is a header line "hshtab: plural-forms ...".
bool isPluralFormsLine(std::string_view line);

// The header lines of `text` up to its first "$$" (or NUL, which ends a source). Each line
// that starts with "hshtab:" but is not one of the forms above, or names a key no source can
// hold, is a warning ("header-line") at its line in `file`, and is ignored. A plural rule
// that does not read, or that msgfmt -c would refuse, is an error ("plural-rule").
SourceHeader readSourceHeader(std::string_view text, const std::string& file, base::FindingSink& sink);

}  // namespace hshtab::catalog
