// The table of verbs; each verb lives in a file of its own.
#include "tools/command.h"

namespace hshtab::tool {

extern const Verb kGetVerb;

std::span<const Verb> verbs() {
    static const Verb table[] = {kGetVerb};
    return table;
}

}  // namespace hshtab::tool
