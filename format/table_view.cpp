// The checked table decoder; see table_view.h.
#include "format/table_view.h"

#include <cstring>

namespace hshtab::format {

std::optional<TableView> TableView::open(std::span<const std::uint8_t> file, FrameFault* fault) {
    FrameFault found = FrameFault::none;
    if (file.size() < kDataStart) {
        found = FrameFault::tooShort;
    } else if (!hasTableHeader(file)) {
        found = FrameFault::foreignHeader;
    }
    TableView view(file.data() + kDataStart, file.size());
    for (std::size_t i = 0; found == FrameFault::none && i < kOffsetCount; ++i) {
        view.offsets_[i] = load32(&file[kHeaderSize + 4 * i]);
        if (i > 0 && view.offsets_[i] < view.offsets_[i - 1]) found = FrameFault::offsetsDecrease;
    }
    if (found == FrameFault::none && view.offsets_[kBucketCount] > file.size() - kDataStart)
        found = FrameFault::offsetsPastEnd;
    if (fault) *fault = found;
    if (found != FrameFault::none) return std::nullopt;
    return view;
}

std::span<const std::uint8_t> TableView::bucket(int index) const {
    const auto begin = offsets_[std::size_t(index)];
    return {data_ + begin, offsets_[std::size_t(index) + 1] - begin};
}

// The hot path: lengths are compared before bytes, and every field is checked to lie
// within the bucket before it is read.
const char* TableView::find(const char* key, std::size_t length, int bucket) const {
    const std::uint8_t* record = data_ + offsets_[std::size_t(bucket)];
    const std::uint8_t* const end = data_ + offsets_[std::size_t(bucket) + 1];
    while (std::size_t(end - record) >= kRecordOverhead) {
        const std::size_t keyLength = load16(record);
        const std::size_t room = std::size_t(end - record);
        if (room < recordSize(keyLength, 0)) return nullptr;
        const std::size_t size = recordSize(keyLength, load16(record + valueLengthOffset(keyLength)));
        if (room < size) return nullptr;
        if (keyLength == length && std::memcmp(record + kKeyOffset, key, length) == 0) {
            const auto* value = reinterpret_cast<const char*>(record + valueOffset(keyLength));
            return record[size - 1] == 0 ? value : nullptr;
        }
        record += size;
    }
    return nullptr;
}

std::optional<Record> RecordWalker::next() {
    const std::size_t room = bucket_.size() - position_;
    if (room == 0 || fault_ != RecordFault::none) return std::nullopt;
    const std::uint8_t* record = bucket_.data() + position_;
    auto fail = [this](RecordFault f) { fault_ = f; return std::nullopt; };
    if (room < 2) return fail(RecordFault::truncatedKeyLength);
    const std::size_t keyLength = load16(record);
    if (room < keyLength + 3) return fail(RecordFault::truncatedKey);
    if (record[keyLength + 2] != 0) return fail(RecordFault::missingKeyEnd);
    if (room < recordSize(keyLength, 0) - 1) return fail(RecordFault::truncatedValueLength);
    const std::size_t valueLength = load16(record + valueLengthOffset(keyLength));
    const std::size_t size = recordSize(keyLength, valueLength);
    if (room < size) return fail(RecordFault::truncatedValue);
    if (record[size - 1] != 0) return fail(RecordFault::missingValueEnd);
    Record found{{reinterpret_cast<const char*>(record + kKeyOffset), keyLength},
                 {reinterpret_cast<const char*>(record + valueOffset(keyLength)), valueLength},
                 position_};
    position_ += size;
    return found;
}

const char* describe(FrameFault fault) {
    switch (fault) {
    case FrameFault::none: return "no fault";
    case FrameFault::tooShort: return "shorter than the 976 bytes of header and offsets";
    case FrameFault::foreignHeader: return "not a string table (foreign header)";
    case FrameFault::offsetsDecrease: return "bucket offsets decrease";
    case FrameFault::offsetsPastEnd: return "bucket offsets point past the end of the file";
    }
    return "unknown fault";
}

const char* describe(RecordFault fault) {
    switch (fault) {
    case RecordFault::none: return "no fault";
    case RecordFault::truncatedKeyLength: return "record cut inside its key length";
    case RecordFault::truncatedKey: return "key runs past the end of its bucket";
    case RecordFault::missingKeyEnd: return "key not followed by NUL";
    case RecordFault::truncatedValueLength: return "record cut inside its value length";
    case RecordFault::truncatedValue: return "value runs past the end of its bucket";
    case RecordFault::missingValueEnd: return "value not followed by NUL";
    }
    return "unknown fault";
}

}  // namespace hshtab::format
