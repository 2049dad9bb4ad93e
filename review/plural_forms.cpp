// Plural forms of a translation against its base; see plural_forms.h.
#include "review/plural_forms.h"

#include "language/charset.h"
#include "language/language_codes.h"

namespace hshtab::review {
namespace {

using base::Severity;
using catalog::Entry;

std::optional<int> languageOf(const catalog::Catalog& translation) {
    const Entry* entry = translation.find(hshtab::language::kPrimaryLanguageKey);
    if (!entry) return std::nullopt;
    // readLanguage is given a NUL-terminated string; the temporary that holds it lives until the
    // call is done.
    return code_page::readLanguage(std::string(entry->value).c_str());
}

std::vector<unsigned long long> makeSample() {
    std::vector<unsigned long long> counts;
    for (unsigned long long n = 0; n <= 1000; ++n) counts.push_back(n);
    // The last power used is 10^18. The step after it gives 10^19, which still fits in 64 bits
    // (the limit is about 1.8 * 10^19), so the loop ends instead of wrapping around. The largest
    // count made here is 5 * 10^18 + 21.
    for (unsigned long long power = 10000; power <= 1000000000000000000ull; power *= 10)
        for (unsigned long long times : {1ull, 2ull, 5ull})
            for (unsigned long long plus : {0ull, 1ull, 2ull, 5ull, 11ull, 21ull}) counts.push_back(power * times + plus);
    for (unsigned long long edge : {1ull << 31, (1ull << 31) + 1, 1ull << 32, (1ull << 32) + 1, 1ull << 63, ~0ull - 1, ~0ull})
        counts.push_back(edge);
    return counts;
}

// The smallest count that takes `form`, to name in a message.
std::optional<unsigned long long> firstCountOf(const plural::Choice& rule, int form) {
    for (const auto n : sampleCounts())
        if (rule.choose(n) == form) return n;
    return std::nullopt;
}

}  // namespace

const std::vector<unsigned long long>& sampleCounts() {
    // Built at the first call and kept, since each comparison of rules walks the whole list.
    static const std::vector<unsigned long long> counts = makeSample();
    return counts;
}

bool sameRule(const plural::Choice& a, const plural::Choice& b) {
    if (a.forms() != b.forms()) return false;
    for (const auto n : sampleCounts())
        if (a.choose(n) != b.choose(n)) return false;
    return true;
}

std::vector<std::size_t> picksOf(const plural::Choice& rule) {
    std::vector<std::size_t> picks(std::size_t(rule.forms()), 0);
    // The chosen form is used as an index unchecked, so choose() has to answer from 0 to forms() -
    // 1.
    for (const auto n : sampleCounts()) ++picks[std::size_t(rule.choose(n))];
    return picks;
}

// Members are initialised in the order of their declaration: language_ stands before languageRule_
// in the class, so ruleOf gets a language that is already read. Both catalogs are held by
// reference and must outlive this object.
PluralForms::PluralForms(const catalog::Catalog& base, const catalog::Catalog& translation)
    : base_(base), translation_(translation), language_(languageOf(translation)),
      languageRule_(plural::ruleOf(language_)) {
    // ownRule_ has to be settled before picks_ is counted, because rule() looks at it. Where the
    // text does not read, it stays empty and the language's rule is the one counted.
    if (const auto text = catalog::ownRuleText(translation)) ownRule_ = plural::OwnRule::read(*text);
    picks_ = picksOf(rule());
    for (const Entry& entry : base.entries()) {
        const auto form = plural::formOfKey(entry.key);
        // Form 1 decides: a base with "KEY[2]" but no "KEY[1]" adds nothing. The set stores views,
        // not copies, so the text behind form.base has to stay alive as long as this object.
        if (form.form == 1 && base.find(form.base)) messages_.insert(form.base);
    }
}

plural::Choice PluralForms::rule() const { return plural::Choice(languageRule_, ownRule_ ? &*ownRule_ : nullptr); }

bool PluralForms::isPluralMessage(std::string_view key) const {
    return !messages_.empty() && messages_.count(key) != 0;
}

std::optional<plural::FormOfKey> PluralForms::laterForm(std::string_view key) const {
    const auto form = plural::formOfKey(key);
    // With "files" and "files[1]" in the base, "files[2]" is form 2 of "files" even where the base
    // itself has no "files[2]".
    if (form.form == 0 || !isPluralMessage(form.base)) return std::nullopt;
    return form;
}

FormatCheck PluralForms::formatCheck(std::string_view key, bool notFormat) const {
    if (notFormat) return FormatCheck::skip;
    const auto later = laterForm(key);
    // -1 stands for a key outside the plural messages; it gets the full comparison, and so does a
    // form beyond the rule's. Where only the count 1 takes form 0, picks_[0] is 1 and form 0 may
    // leave out its last conversions, while form 1, taken by the other counts, may not.
    const int form = later ? later->form : isPluralMessage(key) ? 0 : -1;
    if (form < 0 || form >= int(picks_.size())) return FormatCheck::compare;
    return formatCheckOfForm(picks_[std::size_t(form)]);
}

const Entry& PluralForms::baseTextOf(const plural::FormOfKey& form) const {
    if (const Entry* own = base_.find(plural::formKey(form.base, form.form))) return *own;
    // Dereferenced without a check: `form` has to come from laterForm, which answers only for
    // messages whose form 1 the base holds.
    return *base_.find(plural::formKey(form.base, 1));
}

std::string PluralForms::ruleName() const {
    if (ownRule_) return "its plural rule (" + ownRule_->text() + ")";
    if (!language_) return "a translation without " + std::string(hshtab::language::kPrimaryLanguageKey);
    const auto code = hshtab::language::codeOfPrimaryLanguage(*language_);
    char number[16];
    std::snprintf(number, sizeof number, "0x%02X", unsigned(*language_));
    return "language " + std::string(number) + (code.empty() ? "" : " (" + std::string(code) + ")");
}

void PluralForms::reportRule(base::FindingSink& sink) const {
    if (translation_.header().pluralForms) return;
    const Entry* entry = translation_.find(plural::kRuleKey);
    if (!entry) return;
    if (const auto fault = plural::ruleFault(entry->value))
        sink.report({translation_.file(), entry->line, {}, Severity::error, "plural-rule",
                     std::string(plural::kRuleKey) + " " + base::quoted(entry->value) + " " + *fault +
                         "; the library uses the language's rule"});
}

bool PluralForms::reportSurplus(const Entry& entry, base::FindingSink& sink) const {
    const auto form = laterForm(entry.key);
    const int forms = this->forms();
    // Forms are numbered from 0, so a rule with 2 forms uses 0 and 1, and "KEY[2]" is the first
    // surplus one.
    if (!form || form->form < forms) return false;
    sink.report({translation_.file(), entry.line, {}, Severity::warning, "plural-forms",
                 "key " + base::quoted(entry.key) + " is plural form " + std::to_string(form->form) + " of " +
                     base::quoted(form->base) + ", but " + ruleName() + " has " + std::to_string(forms) +
                     (forms == 1 ? " form" : " forms") + ": no count shows it"});
    return true;
}

void PluralForms::reportMissing(const Entry& message, base::FindingSink& sink) const {
    const auto chosen = rule();
    // Form 0 is the message's own text, so the search starts at 1.
    for (int form = 1; form < chosen.forms(); ++form) {
        const std::string key = plural::formKey(message.key, form);
        // A form the rule has but no sampled count takes is not reported.
        if (translation_.find(key) || !picks(form)) continue;
        const auto count = firstCountOf(chosen, form);
        sink.report({translation_.file(), message.line, {}, Severity::error, "plural-forms",
                     "key " + base::quoted(message.key) + " lacks plural form " + std::to_string(form) + " (" +
                         base::quoted(key) + "), which " + ruleName() + " needs" +
                         (count ? " for counts such as " + std::to_string(*count) : std::string()) +
                         "; the user would see form 0 there"});
    }
}

}  // namespace hshtab::review
