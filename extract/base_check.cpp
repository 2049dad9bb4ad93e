// Keys used against a base; see base_check.h.
#include "extract/base_check.h"

#include <string>

namespace hshtab::extract {

BaseComparison compareWithBase(const KeyIndex& uses, const catalog::Catalog& base, bool listUnused,
                               base::FindingSink& findings) {
    BaseComparison result;
    for (const auto& use : uses.sorted()) {
        if (base.find(use.key)) continue;
        ++result.missing;
        findings.report({std::string(use.file), use.line, {}, base::Severity::error, "key-not-in-base",
                         "key '" + std::string(use.key) + "' is not stored in " + base.file()});
    }
    if (!listUnused) return result;
    for (const auto& entry : base.entries()) {
        if (uses.contains(entry.key) || base.find(entry.key) != &entry) continue;
        ++result.unused;
        findings.report({base.file(), entry.line, {}, base::Severity::note, "unused-key",
                         "key '" + std::string(entry.key) + "' is used by none of the files read"});
    }
    return result;
}

}  // namespace hshtab::extract
