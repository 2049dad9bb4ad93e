// A text source read for a PO file: its entries in UTF-8 with "\n" line breaks, the text
// before its first entry, its line-break style and its language entry, as po export and
// po template need them. po_import.h writes sources back from what this reads.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/catalog.h"
#include "base/finding.h"

namespace hshtab::interchange {

// A file a command reads: its name as the user gave it, and its bytes.
struct InputText {
    std::string file;
    std::string_view text;
};

enum class LineBreaks { lf, crlf };

struct SourceInUtf8 {
    catalog::Catalog catalog;      // the first stored entry of each key, in source order, in
                                   // UTF-8 with "\n" breaks
    std::string preamble;          // the text before the first "$$", likewise
    LineBreaks lineBreaks = LineBreaks::lf;
    std::optional<std::string> primaryLanguageText;  // the LS_USPRIMARYLANGUAGE value as written
    int codePage = 0;
};

// The primary language a LS_USPRIMARYLANGUAGE value stands for, read as the library reads it.
int primaryLanguageOf(const std::string& text);

// A LS_USPRIMARYLANGUAGE text that is a number and nothing else, as the header field
// X-Hshtab-Primary-Language carries one: "0x" and hexadecimal digits, or decimal digits.
bool isLanguageNumber(std::string_view text);

// How a source's code page is chosen: `codePage` when given, else that of its header's
// code-page line (catalog/source_header.h), else that of its language entry, else `fallback`
// (0: none). `option` names the option that sets it, for messages.
struct CodePageChoice {
    std::optional<int> codePage;
    int fallback = 0;
    std::string option = "--codepage";
};

// The code page of `primaryLanguage`, or 0 when it has none of its own.
int codePageOfLanguage(int primaryLanguage);

// Reads `input` as a source, its header into the catalog: the build's warnings, and as
// errors a code page that cannot be chosen or converted, bytes in UTF-8 when the code page is
// another (source_encoding.h), a byte the code page leaves undefined (at its line), and a CR that is
// no part of a line break (a PO file never holds one). Nothing once an error was reported.
std::optional<SourceInUtf8> readSourceInUtf8(const InputText& input, const CodePageChoice& choice,
                                             base::FindingSink& sink);

// "(cs, code page 1250)"-style words for a language identifier: "0x05 (cs)".
std::string describeLanguage(int primaryLanguage);

}  // namespace hshtab::interchange
