// Whether a source's bytes are in the code page its texts must be in, as far as bytes can
// tell: a source saved as UTF-8 (the usual editor default) for a language of a Windows ANSI
// code page builds without complaint and shows garbled texts, so the workflow names it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/finding.h"
#include "catalog/source_header.h"

namespace hshtab::interchange {

// The code page a source's texts are in, and why: its header's, else that of its
// LS_USPRIMARYLANGUAGE entry, else 1252 (English, the library's default). 0 when its
// language has no ANSI code page known here.
struct SourceCodePage {
    int codePage = 0;
    std::string reason;  // "that of its language 0x05 (cs)", "that its header declares", ...
    bool declared = false;  // by the header: the bytes are taken as that code page's, whatever they look like
};
SourceCodePage codePageOfSource(const catalog::SourceHeader& header, const std::string_view* languageText);

// Whether `text` reads as UTF-8: it starts with a byte-order mark, or it holds bytes of 0x80
// or above that all form UTF-8 sequences (up to a NUL, where a source ends). Pure ASCII is
// every code page alike and does not.
bool looksLikeUtf8(std::string_view text);

// A finding of `severity` ("utf8-source") when `text` looks like UTF-8 while its code page is
// another that its header does not declare: at the line of the first byte of 0x80 or above,
// naming the code page and the iconv command that converts it.
std::optional<base::Finding> utf8SourceFinding(std::string_view text, const SourceCodePage& codePage,
                                               const std::string& file, base::Severity severity);

// What `check` and `build` say of a source's header and bytes: each malformed header line
// and the UTF-8 finding above, as warnings; and a source that declares code page 65001 but
// is not UTF-8, an error ("not-utf8") at the line of the first byte that is not. False after
// that error.
bool checkSourceEncoding(std::string_view text, const std::string& file, base::FindingSink& sink);

}  // namespace hshtab::interchange
