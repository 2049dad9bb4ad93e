// The default string set; see default_set.h.
#include "runtime/default_set.h"

#include <atomic>

namespace hshtab::runtime {

namespace {
// Atomic because threads may open and free sets of their own at the same time: each of
// them changes the default. Lookups through the default are still kept apart from opening
// and freeing by the callers (see hshtab.h); the acquire and release only publish the set.
std::atomic<StringSet*> defaultSet{nullptr};
}  // namespace

const StringSet* resolveSet(const StringSet* set) {
    return set ? set : defaultSet.load(std::memory_order_acquire);
}
void makeDefault(StringSet* set) { defaultSet.store(set, std::memory_order_release); }
void forgetDefault(const StringSet* set) {
    // Only when `set` is still the default: another thread may have made its own set the
    // default since.
    StringSet* expected = const_cast<StringSet*>(set);
    defaultSet.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

}  // namespace hshtab::runtime
