// A source from a PO file: the texts of its messages in the code page of its language, in
// the order of the file, with the language entry first. po_export.h writes the PO files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base/finding.h"
#include "interchange/source_text.h"

namespace hshtab::interchange {

enum class Untranslated {
    base,  // an untranslated message gets its msgid, the base text, as gettext shows it
    omit,  // it is left out
};

struct ImportRequest {
    InputText po;
    std::optional<int> codePage;  // else the header's X-Hshtab-Code-Page, else that of its Language
    bool useFuzzy = false;        // fuzzy messages count as translated, as with msgfmt --use-fuzzy
    Untranslated untranslated = Untranslated::base;
};

struct ImportedSource {
    std::string text;                // the source, in its code page and line breaks
    int codePage = 0;
    std::size_t translated = 0;      // entries written with their msgstr
    std::size_t untranslated = 0;    // messages without a (usable) msgstr, given the base text or left out
    std::size_t skipped = 0;         // messages a source cannot hold: without msgctxt, duplicate
};

// The source of the PO file. Errors (reported to `sink` at the PO file's lines, and giving
// nothing): a text holding "$$", a key the key rule rejects, a character the code page cannot
// hold, a failed check of a translation against its base text, no code page to be had, a
// translated plural message with another number of forms than its language has. A plural
// message becomes the entries "KEY", "KEY[1]", ... of hshtab_plural.hpp's convention.
// Warnings: a text ending in a line break (which is dropped), messages skipped.
std::optional<ImportedSource> importTranslation(const ImportRequest& request, base::FindingSink& sink);

}  // namespace hshtab::interchange
