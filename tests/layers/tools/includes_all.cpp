// A probe of the layer check: the command, on top, may include every layer.
#include "catalog/catalog.h"
#include "review/translation_review.h"
#include "runtime/string_set.h"
