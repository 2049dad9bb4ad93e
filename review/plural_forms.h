// The plural forms of a translation against its base: which keys are forms of a plural
// message (hshtab_plural.hpp's "KEY[N]" convention), and the forms the translation's language
// needs but lacks, or has but never shows. Used by the translation review.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/finding.h"
#include "catalog/catalog.h"
#include "hshtab_plural.hpp"

namespace hshtab::review {

// The plural messages of a base, and the rule of a translation's language (its
// LS_USPRIMARYLANGUAGE entry; gettext's default "n != 1" without one).
class PluralForms {
public:
    PluralForms(const catalog::Catalog& base, const catalog::Catalog& translation);

    // Form N >= 1 of a plural message of the base: "KEY[N]" where the base holds "KEY" and
    // "KEY[1]". Nothing for every other key, form 0 of a message included.
    std::optional<plural::FormOfKey> laterForm(std::string_view key) const;
    // Whether the base holds "KEY[1]" beside `key`: a message with plural forms.
    bool isPluralMessage(std::string_view key) const;
    bool hasPluralMessages() const { return !messages_.empty(); }
    // The rule of the translation's language.
    const plural::Rule& rule() const { return rule_; }
    int forms() const { return rule_.forms; }

    // The base text a later form is checked against: the base's own form N, else its form 1.
    const catalog::Entry& baseTextOf(const plural::FormOfKey& form) const;

    // A form the translation holds beyond those of its language: a warning; true when
    // `entry` is such a form.
    bool reportSurplus(const catalog::Entry& entry, base::FindingSink& sink) const;
    // For a plural message the translation holds: an error for each form its language needs
    // that it lacks (the user would see form 0 for those counts).
    void reportMissing(const catalog::Entry& message, base::FindingSink& sink) const;

private:
    std::string languageName() const;

    const catalog::Catalog& base_;
    const catalog::Catalog& translation_;
    std::optional<int> language_;
    const plural::Rule& rule_;
    std::unordered_set<std::string_view> messages_;  // keys of the base's plural messages
};

}  // namespace hshtab::review
