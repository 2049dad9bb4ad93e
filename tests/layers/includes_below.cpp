// Compiled in the view of the catalog layer: what lies below it is there.
#include "base/key_rule.h"
#include "format/table_view.h"
