// The table of verbs; each verb lives in a file of its own.
#include "tools/command.h"

namespace hshtab::tool {

extern const Verb kGetVerb;
extern const Verb kLangVerb;

std::span<const Verb> verbs() {
    static const Verb table[] = {kGetVerb, kLangVerb};
    return table;
}

}  // namespace hshtab::tool
