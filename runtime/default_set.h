// The process-wide default string set, used wherever a caller passes a null set.
#pragma once

struct StringSet;

namespace hshtab::runtime {

// `set`, or the default set when `set` is null; null when there is no default either.
const StringSet* resolveSet(const StringSet* set);
void makeDefault(StringSet* set);
// Clears the default when it is `set`, so no lookup reaches a freed set.
void forgetDefault(const StringSet* set);

}  // namespace hshtab::runtime
