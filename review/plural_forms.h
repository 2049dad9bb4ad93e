// The plural forms of a translation against its base: which keys are forms of a plural
// message (hshtab_plural.hpp's "KEY[N]" convention), the rule that picks among them (the
// translation's own, else its language's), and the forms that rule needs but the translation
// lacks, or that it has beyond the rule's. Used by the translation review and the PO verbs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/finding.h"
#include "catalog/catalog.h"
#include "hshtab_plural.hpp"
#include "review/translation_review.h"

namespace hshtab::review {

// The counts a rule is judged by: 0 to 1000, and large ones around powers of ten and two
// (a form for millions, the edges of 32 and 64 bits).
const std::vector<unsigned long long>& sampleCounts();

// Whether two rules have as many forms and pick the same one for every count of sampleCounts().
bool sameRule(const plural::Choice& a, const plural::Choice& b);

// How many counts of sampleCounts() take each form of `rule`, by form.
std::vector<std::size_t> picksOf(const plural::Choice& rule);

// How a form that `picks` counts take is compared with its base: one that takes one count
// only (or none) may leave out conversions at its end (the count: "one file" for "%d files"),
// as msgfmt -c allows.
inline FormatCheck formatCheckOfForm(std::size_t picks) {
    return picks <= 1 ? FormatCheck::mayOmitLast : FormatCheck::compare;
}

// The plural messages of a base, and the rule of a translation.
class PluralForms {
public:
    PluralForms(const catalog::Catalog& base, const catalog::Catalog& translation);
    PluralForms(const PluralForms&) = delete;
    PluralForms& operator=(const PluralForms&) = delete;

    // Form N >= 1 of a plural message of the base: "KEY[N]" where the base holds "KEY" and
    // "KEY[1]". Nothing for every other key, form 0 of a message included.
    std::optional<plural::FormOfKey> laterForm(std::string_view key) const;
    // Whether the base holds "KEY[1]" beside `key`: a message with plural forms.
    bool isPluralMessage(std::string_view key) const;
    bool hasPluralMessages() const { return !messages_.empty(); }
    // The rule of the translation: its own where it has one that reads, else its language's.
    plural::Choice rule() const;
    int forms() const { return rule().forms(); }

    // Whether the rule picks `form` for some count of sampleCounts().
    bool picks(int form) const { return form >= 0 && form < int(picks_.size()) && picks_[std::size_t(form)] > 0; }

    // How the printf conversions of the translation's `key` are compared with its base: as
    // formatCheckOfForm says for a form of a plural message; `notFormat` skips the comparison.
    FormatCheck formatCheck(std::string_view key, bool notFormat) const;

    // The base text a later form is checked against: the base's own form N, else its form 1.
    const catalog::Entry& baseTextOf(const plural::FormOfKey& form) const;

    // An error ("plural-rule") where the translation's own rule does not read: a table's
    // LS_PLURALFORMS entry (a source's header line is judged as the header is read).
    void reportRule(base::FindingSink& sink) const;
    // A form the translation holds beyond those of its rule: a warning; true when `entry` is
    // such a form.
    bool reportSurplus(const catalog::Entry& entry, base::FindingSink& sink) const;
    // For a plural message the translation holds: an error for each form its rule picks for
    // some count that it lacks (the user would see form 0 for those counts).
    void reportMissing(const catalog::Entry& message, base::FindingSink& sink) const;

private:
    std::string ruleName() const;

    const catalog::Catalog& base_;
    const catalog::Catalog& translation_;
    std::optional<int> language_;
    const plural::Rule& languageRule_;
    std::optional<plural::OwnRule> ownRule_;
    std::vector<std::size_t> picks_;  // by form: how many counts of sampleCounts() take it
    std::unordered_set<std::string_view> messages_;  // keys of the base's plural messages
};

}  // namespace hshtab::review
