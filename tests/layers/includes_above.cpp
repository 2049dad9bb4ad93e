// Compiled in the view of the catalog layer: the runtime lies above it, so this must not build.
#include "runtime/string_set.h"
