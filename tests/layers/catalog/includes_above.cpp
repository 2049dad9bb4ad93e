// A probe of the layer check: the runtime lies above the catalog, so this include must fail it.
#include "format/key_rule.h"
#include "runtime/string_set.h"
