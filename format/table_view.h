// Reads string tables in place, as builder/table_builder.cpp writes them. This is the one
// decoder of table bytes: it never reads outside the bytes it was given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "format/table_format.h"

namespace hshtab::format {

// One record of a bucket, pointing into the table.
struct Record {
    std::string_view key;
    std::string_view value;  // value.data() is NUL-terminated inside the table
    std::size_t offset;      // of the record, within its bucket
};

// Why a table's frame cannot be used.
enum class FrameFault { none, tooShort, foreignHeader, offsetsDecrease, offsetsPastEnd };

// A checked view of a table's frame: header, and bucket bounds that never decrease and lie
// within the file. The offsets are copied, so later lookups depend on nothing but the data.
class TableView {
public:
    // The view of `file`, or nothing when its frame is unusable (`fault` says why).
    static std::optional<TableView> open(std::span<const std::uint8_t> file,
                                         FrameFault* fault = nullptr);

    // The value stored first for a key of `length` bytes in `bucket`, or null. A damaged
    // record ends the search.
    const char* find(const char* key, std::size_t length, int bucket) const;

    std::span<const std::uint8_t> bucket(int index) const;
    std::uint32_t bucketOffset(int index) const { return offsets_[std::size_t(index)]; }
    std::size_t dataSize() const { return offsets_[kBucketCount]; }
    std::size_t fileSize() const { return fileSize_; }

private:
    TableView(const std::uint8_t* data, std::size_t fileSize) : data_(data), fileSize_(fileSize) {}

    const std::uint8_t* data_;
    std::size_t fileSize_;
    std::array<std::uint32_t, kOffsetCount> offsets_{};
};

// Why a record cannot be read.
enum class RecordFault { none, truncatedKeyLength, truncatedKey, missingKeyEnd,
                         truncatedValueLength, truncatedValue, missingValueEnd };

// Walks the records of one bucket in order, stopping at the end or at the first damage.
class RecordWalker {
public:
    explicit RecordWalker(std::span<const std::uint8_t> bucket) : bucket_(bucket) {}

    // The next record, or nothing at the end of the bucket or at damage (see fault()).
    std::optional<Record> next();
    RecordFault fault() const { return fault_; }
    std::size_t position() const { return position_; }

private:
    std::span<const std::uint8_t> bucket_;
    std::size_t position_ = 0;
    RecordFault fault_ = RecordFault::none;
};

const char* describe(FrameFault fault);
const char* describe(RecordFault fault);

}  // namespace hshtab::format
