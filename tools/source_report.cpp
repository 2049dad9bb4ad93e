// Warnings about sources; see source_report.h.
#include "tools/source_report.h"

#include "format/table_check.h"
#include "tools/command.h"

namespace hshtab::tool {

namespace {
constexpr std::size_t kBucketCapacity = 1 << 20;  // what one bucket of a build may hold
}

void SourceReport::warn(std::size_t line, const std::string& message) {
    diagnose(sourceName_, line, Severity::warning, message);
    ++warnings_;
}

void SourceReport::stored(const builder::SourceEntry& entry) {
    ++stored_;
    if (const auto first = duplicates_.firstLineOf(entry))
        warn(entry.line, "duplicate key " + format::quoted(entry.key) + " (first defined at line " +
                             std::to_string(*first) + ") is never found");
    auto& bytes = bucketBytes_[std::size_t(entry.bucket)];
    bytes += format::recordSize(entry.key.size(), entry.value.size());
    if (bytes > kBucketCapacity && overflow_.line == 0) overflow_ = {entry.line, entry.bucket, std::string(entry.key)};
}

void SourceReport::dropped(const builder::DroppedEntry& entry) {
    using builder::Problem;
    const std::string why = builder::describe(entry.problem);
    if (entry.problem == Problem::cutByNul || entry.problem == Problem::looksLikeUtf16)
        warn(entry.line, why);
    else
        warn(entry.line, "entry " + format::quoted(entry.key) + " not stored: " + why);
}

bool SourceReport::checkBucketSizes() const {
    if (overflow_.line == 0) return true;
    diagnose(sourceName_, overflow_.line, Severity::error,
             "bucket " + std::to_string(overflow_.bucket) + " would grow past its " + std::to_string(kBucketCapacity) +
                 " bytes with entry " + format::quoted(overflow_.key) + "; the build fails");
    return false;
}

}  // namespace hshtab::tool
