// The exported createHash.
#include <exception>

#include "builder/table_builder.h"
#include "hshtab.h"

extern "C" int createHash(const char* sourcePath, const char* tablePath) {
    if (!sourcePath || !tablePath) return 0;
    // A bucket over 1 MiB, or memory for it that cannot be committed, leaves as the int 100
    // the interface promises; nothing else may leave.
    try {
        const auto result = hshtab::builder::buildTable(sourcePath, tablePath);
        if (result.overflow || result.outOfMemory) throw int(hshtab::builder::BucketBuffer::kOverflow);
        return result.status.isOk() ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}
