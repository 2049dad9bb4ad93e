// Keys used against a base; see base_check.h.
#include "extract/base_check.h"

#include <optional>
#include <string>

#include "hshtab_plural.hpp"
#include "language/charset.h"

namespace hshtab::extract {
namespace {

std::optional<int> languageOf(const catalog::Catalog& base) {
    const auto* entry = base.find(language::kPrimaryLanguageKey);
    return entry ? std::optional<int>(code_page::readLanguage(std::string(entry->value).c_str())) : std::nullopt;
}

// An error for each form that the language of `base` has beyond form 0 and `base` lacks, for
// a key used with a count; the number of them.
std::size_t reportMissingForms(const KeyUse& use, const catalog::Catalog& base, const plural::Choice& rule,
                               base::FindingSink& findings) {
    std::size_t missing = 0;
    for (int form = 1; form < rule.forms(); ++form) {
        const std::string key = plural::formKey(use.key, form);
        if (base.find(key)) continue;
        ++missing;
        findings.report({std::string(use.file), use.line, {}, base::Severity::error, "plural-form-not-in-base",
                         "key '" + std::string(use.key) + "' is used with a count, but " + base.file() +
                             " lacks its plural form '" + key + "'; every count would show form 0"});
    }
    return missing;
}

}  // namespace

BaseComparison compareWithBase(const KeyIndex& uses, const catalog::Catalog& base, bool listUnused,
                               base::FindingSink& findings) {
    BaseComparison result;
    std::optional<plural::OwnRule> ownRule;  // a base of its own rule, as a translation may have
    if (const auto text = catalog::ownRuleText(base)) ownRule = plural::OwnRule::read(*text);
    const plural::Choice rule(plural::ruleOf(languageOf(base)), ownRule ? &*ownRule : nullptr);
    for (const auto& use : uses.sorted()) {
        if (base.find(use.key)) {
            if (uses.usedWithCount(use.key)) result.missing += reportMissingForms(use, base, rule, findings);
            continue;
        }
        ++result.missing;
        findings.report({std::string(use.file), use.line, {}, base::Severity::error, "key-not-in-base",
                         "key '" + std::string(use.key) + "' is not stored in " + base.file()});
    }
    if (!listUnused) return result;
    for (const auto& entry : base.entries()) {
        if (uses.contains(entry.key) || base.find(entry.key) != &entry) continue;
        const auto form = plural::formOfKey(entry.key);
        if (form.form > 0 && uses.usedWithCount(form.base)) continue;  // a form of a text used with a count
        ++result.unused;
        findings.report({base.file(), entry.line, {}, base::Severity::note, "unused-key",
                         "key '" + std::string(entry.key) + "' is used by none of the files read"});
    }
    return result;
}

}  // namespace hshtab::extract
