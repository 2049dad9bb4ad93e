// The keys a program uses, held against the base it takes its texts from.
#pragma once

#include <cstddef>

#include "catalog/catalog.h"
#include "base/finding.h"
#include "extract/key_uses.h"

namespace hshtab::extract {

struct BaseComparison {
    std::size_t missing = 0;  // keys used but not stored in the base
    std::size_t unused = 0;   // keys of the base that nothing read uses
};

// An error at the first use of each key that `base` does not store, in key order; with
// `listUnused`, a note at each key of `base` that no use names, in the base's order (a
// duplicate key of the base counts once, at its first entry). A key used with a count also
// needs each plural form ("KEY[1]", ...) that the base's language has: an error, counted as
// missing, for each it lacks; those forms are never unused while their key is used.
BaseComparison compareWithBase(const KeyIndex& uses, const catalog::Catalog& base, bool listUnused,
                               base::FindingSink& findings);

}  // namespace hshtab::extract
