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
    return code_page::readLanguage(std::string(entry->value).c_str());
}

// The smallest count that takes `form`, to name in a message.
std::optional<unsigned long long> firstCountOf(const plural::Rule& rule, int form) {
    for (unsigned long long n = 0; n <= 1000000; ++n)
        if (rule.choose(n) == form) return n;
    return std::nullopt;
}

}  // namespace

PluralForms::PluralForms(const catalog::Catalog& base, const catalog::Catalog& translation)
    : base_(base), translation_(translation), language_(languageOf(translation)), rule_(plural::ruleOf(language_)) {
    for (const Entry& entry : base.entries()) {
        const auto form = plural::formOfKey(entry.key);
        if (form.form == 1 && base.find(form.base)) messages_.insert(form.base);
    }
}

bool PluralForms::isPluralMessage(std::string_view key) const {
    return !messages_.empty() && messages_.count(key) != 0;
}

std::optional<plural::FormOfKey> PluralForms::laterForm(std::string_view key) const {
    const auto form = plural::formOfKey(key);
    if (form.form == 0 || !isPluralMessage(form.base)) return std::nullopt;
    return form;
}

const Entry& PluralForms::baseTextOf(const plural::FormOfKey& form) const {
    if (const Entry* own = base_.find(plural::formKey(form.base, form.form))) return *own;
    return *base_.find(plural::formKey(form.base, 1));
}

std::string PluralForms::languageName() const {
    if (!language_) return "a translation without " + std::string(hshtab::language::kPrimaryLanguageKey);
    const auto code = hshtab::language::codeOfPrimaryLanguage(*language_);
    char number[16];
    std::snprintf(number, sizeof number, "0x%02X", unsigned(*language_));
    return "language " + std::string(number) + (code.empty() ? "" : " (" + std::string(code) + ")");
}

bool PluralForms::reportSurplus(const Entry& entry, base::FindingSink& sink) const {
    const auto form = laterForm(entry.key);
    if (!form || form->form < rule_.forms) return false;
    sink.report({translation_.file(), entry.line, {}, Severity::warning, "plural-forms",
                 "key " + base::quoted(entry.key) + " is plural form " + std::to_string(form->form) + " of " +
                     base::quoted(form->base) + ", but " + languageName() + " has " + std::to_string(rule_.forms) +
                     (rule_.forms == 1 ? " form" : " forms") + ": no count shows it"});
    return true;
}

void PluralForms::reportMissing(const Entry& message, base::FindingSink& sink) const {
    for (int form = 1; form < rule_.forms; ++form) {
        const std::string key = plural::formKey(message.key, form);
        if (translation_.find(key)) continue;
        const auto count = firstCountOf(rule_, form);
        sink.report({translation_.file(), message.line, {}, Severity::error, "plural-forms",
                     "key " + base::quoted(message.key) + " lacks plural form " + std::to_string(form) + " (" +
                         base::quoted(key) + "), which " + languageName() + " needs" +
                         (count ? " for counts such as " + std::to_string(*count) : std::string()) +
                         "; the user would see form 0 there"});
    }
}

}  // namespace hshtab::review
