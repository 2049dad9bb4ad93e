// How full each bucket of a table grows, entry by entry, by the same sizes the table builder
// (table_builder.h) stores: the build stops at the first entry that takes a bucket past its
// capacity, and a check finds that entry without building anything.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "builder/bucket_buffer.h"
#include "base/finding.h"
#include "catalog/source_parser.h"
#include "format/table_format.h"

namespace hshtab::builder {

inline constexpr std::size_t kBucketCapacity = BucketBuffer::kDefaultCapacity;

// The entry that takes its bucket past kBucketCapacity. The key is a copy: the source it
// came from may be gone by the time the overflow is reported.
struct BucketOverflow {
    int bucket;
    std::size_t line;  // 0 when the build did not count lines
    std::string key;
};

// The rule the capacity makes, stated once for help and documents: "a bucket would outgrow
// 1048576 bytes", said where an entry stops the build.
std::string overflowRule();

class BucketLoad {
public:
    // Adds the entry's record; true while its bucket stays within the capacity. After the
    // first overflow, overflow() names the entry.
    bool add(const catalog::SourceEntry& entry);

    const std::optional<BucketOverflow>& overflow() const { return overflow_; }
    std::size_t bytesIn(int bucket) const { return bytes_[std::size_t(bucket)]; }

private:
    std::array<std::size_t, format::kBucketCount> bytes_{};
    std::optional<BucketOverflow> overflow_;
};

// The error a build or a check reports for an overflow, followed by `consequence`.
base::Finding overflowFinding(const std::string& file, const BucketOverflow& overflow,
                                 const std::string& consequence);

}  // namespace hshtab::builder
