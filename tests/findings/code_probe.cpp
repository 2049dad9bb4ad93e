// Compiled by tests/scripts/check_finding_codes.cmake with CODE defined as a string literal:
// it compiles only when CODE is a row of base/finding_codes.h.
#include "base/finding.h"

hshtab::base::Finding probe() { return {"a.txt", 1, {}, hshtab::base::Severity::warning, CODE, "text"}; }
