// A translation reviewed against its base: keys missing and obsolete, printf formats,
// accelerators, white space, line breaks, trailing punctuation, the language entry, and the
// statistics of `hshtab check --against`.
#pragma once

#include <cstddef>
#include <string>

#include "catalog/catalog.h"
#include "base/finding.h"

namespace hshtab::review {

// The code pages of a base and its translation, for the ellipsis and colon of their script
// (0xE2 0x80 0xA6 in UTF-8, 0x85 in Windows-1252, 0x81 0x63 in Shift-JIS); 0 where not known.
struct TextCodePages {
    int base = 0;
    int translation = 0;
};

struct ReviewOptions {
    // Each untranslated text also as a note (code "untranslated") at its line.
    bool listUntranslated = false;
    TextCodePages codePages;
};

// Counts of one translation, of texts only (not the table's own entries, catalog::isTableOwnKey): translated + untranslated + missing ==
// baseKeys. A key is translated when its text differs from the base's or holds no letter,
// untranslated when it is the base's text and holds a letter. The table's own entries
// (LS_USPRIMARYLANGUAGE, judged by checkLanguageEntry alone) are checked but not counted.
struct ReviewSummary {
    std::size_t baseKeys = 0;  // distinct keys of the base's texts
    std::size_t translated = 0;
    std::size_t untranslated = 0;
    std::size_t missing = 0;   // keys of the base the translation lacks
    std::size_t obsolete = 0;  // distinct keys of the translation the base lacks
    std::size_t errors = 0;    // findings of the review, by severity
    std::size_t warnings = 0;
};

// Reviews `translation` against `base`; of duplicate keys the first counts on both sides, as
// in lookups. A key that either header declares no format gets no format comparison. Findings are reported to `sink` at the translation's lines (none in a table,
// whose findings name their key), each naming its key and, where the base has lines,
// BASE:LINE. Codes: "missing-key", "format-mismatch", "format-n" (errors); "obsolete-key",
// "accelerator", "whitespace", "line-breaks", "ellipsis", "colon", "language-entry"
// (warnings); "untranslated" (notes, when listed). A plural message (hshtab_plural.hpp) needs
// the forms of the translation's language: "plural-forms", an error for a form it lacks, a
// warning for one it has beyond them; a form the base has and the language has not is no key
// of the counts, and a form the language has beyond the base's is checked against the
// base's form 1.
ReviewSummary reviewTranslation(const catalog::Catalog& base, const catalog::Catalog& translation,
                                base::FindingSink& sink, const ReviewOptions& options = {});

// The checks of one text against its base text, as on import of a translation: printf
// format, "%n", accelerator marks, leading and trailing white space, line breaks, trailing
// ellipsis and colon. Findings stand at the translation entry's line in `file`, naming the
// key and `baseFile`:LINE of the base entry (just the line when `baseFile` is empty, nothing
// when the base entry has no line). Not for the language entry: see checkLanguageEntry.
// `formats` skip leaves out the format comparison, for a text declared no printf format
// (a "no-c-format" header line or PO flag) however much it looks like one.
// `mayOmitLast` lets the translation consume fewer arguments than its base, the first ones
// alike: a plural form its rule picks for one count only, which may leave the count out
// ("one file" for "%d files"), as msgfmt -c allows.
// `codePages` are those the two texts are in (see TextCodePages).
enum class FormatCheck { compare, skip, mayOmitLast };
void checkText(const catalog::Entry& base, const catalog::Entry& translation, const std::string& file,
               base::FindingSink& sink, const std::string& baseFile = {}, FormatCheck formats = FormatCheck::compare,
               TextCodePages codePages = {});

// The "LS_USPRIMARYLANGUAGE" entry of a translation: a warning ("language-entry") when it is
// missing, equal to the base's, or names a language whose ANSI code page the character set
// the library gives for it does not fit.
void checkLanguageEntry(const catalog::Catalog& base, const catalog::Catalog& translation,
                        base::FindingSink& sink);


// A text left as the base has it: equal to it and holding a letter (an ASCII letter or any
// byte of 0x80 or above).
bool isUntranslated(const catalog::Entry& base, const catalog::Entry& translation);

// "strings.cz.txt: 412 of 420 translated (98.1 %), 3 untranslated, 8 missing, 2 errors,
// 5 warnings", without a line feed; `name` is the translation as the user named it.
std::string describe(const ReviewSummary& summary, const std::string& name);

}  // namespace hshtab::review
