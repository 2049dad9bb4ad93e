// Bucket sizes; see bucket_load.h.
#include "builder/bucket_load.h"

namespace hshtab::builder {

bool BucketLoad::add(const catalog::SourceEntry& entry) {
    auto& bytes = bytes_[std::size_t(entry.bucket)];
    // The size is added before the test and never taken back, so once a bucket is over, each later
    // entry for it also returns false; a total of exactly 1048576 still passes.
    bytes += format::recordSize(entry.key.size(), entry.value.size());
    if (bytes <= kBucketCapacity) return true;
    // A check ignores the result and keeps adding, so later overflows must not replace the first.
    if (!overflow_) overflow_ = BucketOverflow{entry.bucket, entry.line, std::string(entry.key)};
    return false;
}

std::string overflowRule() { return "a bucket would outgrow " + std::to_string(kBucketCapacity) + " bytes"; }

base::Finding overflowFinding(const std::string& file, const BucketOverflow& overflow,
                                 const std::string& consequence) {
    // The line is 0 for an entry added from the source's header, even when lines were counted.
    return {file, overflow.line, {}, base::Severity::error, "bucket-overflow",
            "bucket " + std::to_string(overflow.bucket) + " would grow past its " +
                std::to_string(kBucketCapacity) + " bytes with entry " + base::quoted(overflow.key) + "; " +
                consequence};
}

}  // namespace hshtab::builder
