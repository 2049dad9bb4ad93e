// Warnings about sources; see source_report.h.
#include "tools/source_report.h"

#include "builder/bucket_buffer.h"
#include "format/table_check.h"
#include "tools/command.h"

namespace hshtab::tool {

namespace {
constexpr std::size_t kBucketCapacity = builder::BucketBuffer::kDefaultCapacity;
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
    // The builder stores the same records, so it fails at this very entry; the key is kept
    // because the source it points into is gone once the failure is caught.
    if (bytes > kBucketCapacity && !overflows()) overflow_ = {entry.line, entry.bucket, std::string(entry.key)};
}

void SourceReport::dropped(const builder::DroppedEntry& entry) {
    using builder::Problem;
    const std::string why = builder::describe(entry.problem);
    if (entry.problem == Problem::cutByNul || entry.problem == Problem::looksLikeUtf16)
        warn(entry.line, why);
    else
        warn(entry.line, "entry " + format::quoted(entry.key) + " not stored: " + why);
}

void SourceReport::reportOverflow(const std::string& consequence) const {
    diagnose(sourceName_, overflow_.line, Severity::error,
             "bucket " + std::to_string(overflow_.bucket) + " would grow past its " + std::to_string(kBucketCapacity) +
                 " bytes with entry " + format::quoted(overflow_.key) + "; " + consequence);
}

}  // namespace hshtab::tool
