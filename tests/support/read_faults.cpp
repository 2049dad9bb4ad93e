// The portable half of injected read faults; see read_faults.h.
#include "support/read_faults.h"

namespace hshtab::testing {

// Puts each fault into words. The switch has no default, so compilers can warn when a new
// enumerator lacks a case; a value outside the enumerators falls through to "?".
const char* describe(ReadFault fault) {
    switch (fault) {
    case ReadFault::interrupted: return "interrupted reads";
    case ReadFault::shortReads: return "short reads";
    case ReadFault::shrinks: return "a file that shrinks";
    case ReadFault::grows: return "a file that grows";
    case ReadFault::readFails: return "a failed read";
    case ReadFault::measureFails: return "a failed measure";
    case ReadFault::mappingFails: return "a failed mapping";
    }
    return "?";
}

}  // namespace hshtab::testing
