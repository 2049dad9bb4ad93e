// The default string set; see default_set.h.
#include "runtime/default_set.h"

namespace hshtab::runtime {

namespace {
// A plain variable: callers keep opening and freeing apart from lookups that use the
// default (see hshtab.h).
StringSet* defaultSet = nullptr;
}  // namespace

const StringSet* resolveSet(const StringSet* set) { return set ? set : defaultSet; }
void makeDefault(StringSet* set) { defaultSet = set; }
void forgetDefault(const StringSet* set) {
    if (set == defaultSet) defaultSet = nullptr;
}

}  // namespace hshtab::runtime
