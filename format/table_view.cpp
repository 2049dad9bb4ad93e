// The checked table decoder; see table_view.h.
#include "format/table_view.h"

#include <algorithm>
#include <cstring>

#include "base/prefetch.h"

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

namespace {

constexpr std::size_t kAhead = 256;  // bytes past a record whose line is requested

// A hint for the line a few records on; it may lie past the table, where a prefetch is
// dropped without a fault, so the address is formed as a number.
void prefetchAhead(const std::uint8_t* record) {
    HSHTAB_PREFETCH(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(record) + kAhead));
}

// The last two bytes of a key, as they stand in a record of the same length: for a key of
// one byte, the high byte of its length (zero) and the key byte.
std::uint16_t keyTail(const char* key, std::size_t length) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(key);
    return length >= 2 ? load16(bytes + length - 2) : std::uint16_t(bytes[0] << 8);
}

template <class Word>
Word loadWord(const void* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

template <class Word>
bool sameWord(const std::uint8_t* stored, const char* key, std::size_t at) {
    return loadWord<Word>(stored + at) == loadWord<Word>(key + at);
}

// Whether a record's key bytes equal the caller's: as overlapping words, without a branch on
// the length for keys of 4 to 32 bytes, the usual lengths, and without a call, so that the
// walk needs no registers saved.
bool sameKey(const std::uint8_t* stored, const char* key, std::size_t length) {
    if (length - 8 <= 24) {
        std::uint64_t difference = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t at = std::min(8 * i, length - 8);
            difference |= loadWord<std::uint64_t>(stored + at) ^ loadWord<std::uint64_t>(key + at);
        }
        return difference == 0;
    }
    if (length - 4 <= 3)
        return int(sameWord<std::uint32_t>(stored, key, 0)) & int(sameWord<std::uint32_t>(stored, key, length - 4));
    if (length < 4) {
        for (std::size_t i = 0; i < length; ++i)
            if (stored[i] != std::uint8_t(key[i])) return false;
        return true;
    }
    for (std::size_t at = 0; at < length - 8; at += 8)
        if (!sameWord<std::uint64_t>(stored, key, at)) return false;
    return sameWord<std::uint64_t>(stored, key, length - 8);
}

}  // namespace

// The hot path. Every field is checked to lie within the bucket before it is read, and a
// record's length and last two key bytes are compared before its other bytes. A walk is a
// chain of two dependent loads per record (key length, then value length), so the next
// record's address is formed with one add once the value length arrives, the lines ahead
// are requested while the chain runs, and one test ends the walk both at a cut record and
// where less than a record is left.
const char* TableView::find(const char* key, std::size_t length, int bucket) const {
    const std::size_t begin = offsets_[std::size_t(bucket)];
    const std::uint16_t tail = keyTail(key, length);
    const std::uint8_t* record = data_ + begin;
    std::size_t room = offsets_[std::size_t(bucket) + 1] - begin;
    if (room < kRecordOverhead) return nullptr;
    for (;;) {
        prefetchAhead(record);
        const std::size_t keyLength = load16(record);
        if (room < recordSize(keyLength, 0)) return nullptr;  // no room for the value length
        const std::size_t spare = room - recordSize(keyLength, 0);  // after the record's fields
        const std::uint8_t* const value = record + valueOffset(keyLength);
        const std::size_t valueLength = load16(record + valueLengthOffset(keyLength));
        // Both sides of `&` lie within the record: one branch, taken almost only on a match.
        if ((keyLength == length) & (load16(record + keyLength) == tail) && valueLength <= spare &&
            sameKey(record + kKeyOffset, key, length))
            return value[valueLength] == 0 ? reinterpret_cast<const char*>(value) : nullptr;
        if (spare < valueLength + kRecordOverhead) return nullptr;  // cut, or the bucket's end
        room = spare - valueLength;
        record = value + valueLength + 1;
    }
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
