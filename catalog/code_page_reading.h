// The code page a catalog's texts are read in: the rule of hshtab_code_page.hpp over its
// LS_USPRIMARYLANGUAGE and LS_CODEPAGE entries and, for a source, its header's code-page line
// (source_header.h), which the command's build carries into the table as LS_CODEPAGE.
#pragma once

#include <optional>
#include <string_view>

#include "catalog/catalog.h"
#include "hshtab_code_page.hpp"

namespace hshtab::catalog {

// The texts of the two entries the rule reads, where a file holds them (the first of each key).
struct LanguageEntries {
    std::optional<std::string_view> language;  // LS_USPRIMARYLANGUAGE
    std::optional<std::string_view> codePage;  // LS_CODEPAGE
    std::size_t languageLine = 0;              // of each in a source; 0 in a table
    std::size_t codePageLine = 0;
};

enum class DeclaredBy { none, entry, header };

struct CodePageReading {
    code_page::Reading rule;
    DeclaredBy declaredBy = DeclaredBy::none;  // for Origin::declared: which of the two
};

// The entry wins over the header line, as in the table a build makes of both (the build adds
// no LS_CODEPAGE to a source that holds one); an entry that declares nothing (not a number
// from 1 to 65535) is passed over, as the library passes it, for the language's code page.
CodePageReading readCodePage(const LanguageEntries& entries, const SourceHeader& header, int fallback);

LanguageEntries languageEntriesOf(const Catalog& catalog);
inline CodePageReading readCodePage(const Catalog& catalog, int fallback) {
    return readCodePage(languageEntriesOf(catalog), catalog.header(), fallback);
}

// Warnings about what a file says of its language and code page, in `file`:
//   "language-sublanguage": LS_USPRIMARYLANGUAGE holds a whole language identifier (0x0405),
//     which names no language as the library reads it; the message names the value to write;
//   "code-page-entry": LS_CODEPAGE declares no code page, so the library passes over it;
//   "code-page-conflict": a source's LS_CODEPAGE entry and its header's code-page line
//     disagree; the table holds the entry.
void checkLanguageEntries(const LanguageEntries& entries, const SourceHeader& header, const std::string& file,
                          base::FindingSink& sink);

}  // namespace hshtab::catalog
