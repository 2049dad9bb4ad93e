// Findings about sources; see source_findings.h.
#include "catalog/source_findings.h"

namespace hshtab::catalog {

// Turns what the source parser stores or drops into counted warnings, then passes the entry on to
// the next observer, if there is one. A duplicate counts as stored and is passed on too.
void SourceFindings::warn(std::size_t line, base::FindingCode code, std::string text) {
    ++warnings_;
    sink_.report({file_, line, {}, base::Severity::warning, code, std::move(text)});
}

std::string describeDuplicate(std::string_view key, std::size_t firstLine) {
    return "duplicate key " + base::quoted(key) + " (first defined at line " + std::to_string(firstLine) + ") is never found";
}

void SourceFindings::stored(const SourceEntry& entry) {
    ++stored_;
    if (const auto first = checksDuplicates_ ? duplicates_.firstPlaceOf(entry.key, entry.line) : std::nullopt)
        warn(entry.line, "duplicate-key", describeDuplicate(entry.key, *first));
    if (next_) next_->stored(entry);
}

void SourceFindings::dropped(const DroppedEntry& entry) {
    // These problems concern the whole source and come without a key to quote.
    if (entry.problem == Problem::cutByNul || entry.problem == Problem::looksLikeUtf16)
        warn(entry.line, codeOf(entry), describe(entry));
    else
        warn(entry.line, codeOf(entry), "entry " + base::quoted(entry.key) + " not stored: " + describe(entry));
    if (next_) next_->dropped(entry);
}

}  // namespace hshtab::catalog
