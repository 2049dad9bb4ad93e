// A probe of the layer check: what lies below the catalog, and the public header, it may include.
#include <string>

#include "format/key_rule.h"
#include "catalog/catalog.h"
#include "format/table_view.h"
#include "hshtab.h"
