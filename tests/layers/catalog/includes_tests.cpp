// A probe of the layer check: no layer may include the tests' folders.
#include "support/test_files.h"
