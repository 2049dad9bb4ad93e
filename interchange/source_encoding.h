// Whether a source's bytes are in the code page its texts must be in, as far as bytes can
// tell: a source saved as UTF-8 (the usual editor default) for a language of a Windows ANSI
// code page builds without complaint and shows garbled texts, so the workflow names it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/finding.h"
#include "catalog/code_page_reading.h"
#include "catalog/source_header.h"

namespace hshtab::interchange {

// The code page a source's or table's texts are in, and why, by the one rule
// (catalog/code_page_reading.h): the one its LS_CODEPAGE entry or its header declares, else
// that of its LS_USPRIMARYLANGUAGE entry, else 1252 (English, the library's default). 0 when
// its language entry names no language with a code page ("0x0405", "0x3ff").
struct SourceCodePage {
    int codePage = 0;
    std::string reason;  // "that of its language 0x05 (cs)", "that its header declares", ...
    // Its language stands for languages of different code pages (Chinese, Serbian and
    // Croatian): the code page is the rule's, but a writer had better have it named.
    bool sharedLanguage = false;
    bool declared = false;  // by the header or an entry: the bytes are taken as that code page's, whatever they look like
};
SourceCodePage codePageOfSource(const catalog::SourceHeader& header, const catalog::LanguageEntries& entries);
SourceCodePage codePageOfCatalog(const catalog::Catalog& catalog);

// Whether `text` reads as UTF-8: it starts with a byte-order mark, or it holds bytes of 0x80
// or above that all form UTF-8 sequences (up to a NUL, where a source ends). Pure ASCII is
// every code page alike and does not.
bool looksLikeUtf8(std::string_view text);

// A finding of `severity` ("utf8-source") when `text` reads as UTF-8 (it starts with a
// byte-order mark, or it holds bytes of 0x80 or above that all form UTF-8 sequences) while
// its code page is another: at the line of the first such byte, naming the code page and
// the iconv command that converts it. Pure ASCII is every code page alike and never found.
std::optional<base::Finding> utf8SourceFinding(std::string_view text, const SourceCodePage& codePage,
                                               const std::string& file, base::Severity severity);

// What `check` and `build` say of a source's header, language entries and bytes: each
// malformed header line, catalog::checkLanguageEntries' findings and the UTF-8 finding above,
// as warnings; and a source that declares code page 65001 but is not UTF-8, an error
// ("not-utf8") at the line of the first byte that is not. Returns the header, whose table
// entries the build adds, the entries, which view `text`, and whether the bytes are in the
// encoding declared.
struct SourceLanguage {
    catalog::SourceHeader header;
    catalog::LanguageEntries entries;
    bool sound = true;
};
SourceLanguage checkSourceEncoding(std::string_view text, const std::string& file, base::FindingSink& sink);

// "; texts in code page 950, that its header declares": the code page a file's texts are
// read in, for a summary line; empty for a file that neither names its language nor declares
// a code page (it reads as English, or as the process's code page at run time).
std::string describeCodePage(const catalog::SourceHeader& header, const catalog::LanguageEntries& entries);

}  // namespace hshtab::interchange
