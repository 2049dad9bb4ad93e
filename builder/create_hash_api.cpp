// The exported createHash.
#include <exception>

#include "builder/table_builder.h"
#include "hshtab.h"

extern "C" int createHash(const char* sourcePath, const char* tablePath) {
    if (!sourcePath || !tablePath) return 0;
    // The int 100 of an overflowing bucket leaves as it is; nothing else may.
    try {
        return hshtab::builder::buildTable(sourcePath, tablePath).status.isOk() ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}
