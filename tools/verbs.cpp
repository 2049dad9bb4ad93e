// The table of verbs; each verb lives in a file of its own.
#include "tools/command.h"

namespace hshtab::tool {

extern const Verb kBuildVerb;
extern const Verb kCheckVerb;
extern const Verb kDumpVerb;
extern const Verb kGetVerb;
extern const Verb kStatsVerb;
extern const Verb kLangVerb;
extern const Verb kExtractVerb;
extern const Verb kPseudoVerb;
extern const Verb kPoVerb;

std::span<const Verb> verbs() {
    static const Verb table[] = {kBuildVerb, kCheckVerb,   kDumpVerb,   kGetVerb, kStatsVerb,
                                 kLangVerb,  kExtractVerb, kPseudoVerb, kPoVerb};
    return table;
}

}  // namespace hshtab::tool
