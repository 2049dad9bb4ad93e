// The string-table file layout and the key hash, shared by the writer (builder/) and the
// reader (format/table_view.h): header, bucket offsets, records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace hshtab::format {

inline constexpr int kBucketCount = 233;
inline constexpr std::size_t kHeaderSize = 40;
inline constexpr std::size_t kOffsetCount = kBucketCount + 1;  // the last is the data length
inline constexpr std::size_t kDataStart = kHeaderSize + 4 * kOffsetCount;  // 976
inline constexpr std::size_t kMaxFieldLength = 0xFFFF;  // keys and values have 16-bit lengths

// A record: keyLength(2) key NUL valueLength(2) value NUL, unaligned, little-endian.
inline constexpr std::size_t kRecordOverhead = 6;
inline constexpr std::size_t kKeyOffset = 2;
inline constexpr std::size_t valueLengthOffset(std::size_t keyLength) { return keyLength + 3; }
inline constexpr std::size_t valueOffset(std::size_t keyLength) { return keyLength + 5; }
inline constexpr std::size_t recordSize(std::size_t keyLength, std::size_t valueLength) {
    return keyLength + valueLength + kRecordOverhead;
}

// The 40 bytes every table starts with.
struct TableHeader {
    static constexpr std::uint16_t kSignature = 0x0740;
    static constexpr char kTitle[32] = "string table - Tarnvellion     ";  // 26 + 5 spaces + NUL

    std::uint16_t signature = kSignature;
    std::uint16_t headerSize = kHeaderSize;
    char title[32] = {};
    std::uint32_t bucketCount = kBucketCount;

    static TableHeader standard();
    static TableHeader decode(std::span<const std::uint8_t, kHeaderSize> bytes);
    std::array<std::uint8_t, kHeaderSize> encode() const;
    // Field by field; the title compares as a NUL-terminated string within its 32 bytes.
    bool isStandard() const;
};

// True when `file` begins with the standard header.
bool hasTableHeader(std::span<const std::uint8_t> file);

inline std::uint16_t load16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint32_t load32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
inline void store16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void store32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// A key's bucket and its length in bytes, in one pass. The bucket is -1 for a key holding a
// space or a byte of 0x80 or above.
struct HashedKey {
    int bucket;
    std::size_t length;
};
HashedKey hashKey(const char* key);

// The bucket of a NUL-terminated key, 0 to 232, or -1 when it cannot be hashed. Each byte x
// (taken as signed) adds x - 30; the sum is reduced as an unsigned 32-bit number, so keys of
// control characters, whose sum is negative, land where two's complement puts them.
inline int keyHash(const char* key) { return hashKey(key).bucket; }

// keyHash taken one byte at a time, for a parser that hashes a key while it looks for its end.
class KeyHasher {
public:
    void add(char c) {
        const auto x = static_cast<signed char>(c);
        unhashable_ |= x == ' ' || x < 0;
        sum_ += std::uint32_t(x - 30);
    }
    int bucket() const { return unhashable_ ? -1 : int(sum_ % kBucketCount); }

private:
    std::uint32_t sum_ = 0;
    bool unhashable_ = false;
};

// keyHash of a key given with its length; the key holds no NUL.
inline int keyHash(std::string_view key) {
    KeyHasher hasher;
    for (const char c : key) hasher.add(c);
    return hasher.bucket();
}

// Writes the record of `key` and `value` (lengths within kMaxFieldLength) to the
// recordSize(key.size(), value.size()) bytes at `out`; format/table_view.h reads it back.
inline void encodeRecord(std::uint8_t* out, std::string_view key, std::string_view value) {
    store16(out, std::uint16_t(key.size()));
    if (!key.empty()) std::memcpy(out + kKeyOffset, key.data(), key.size());
    out[kKeyOffset + key.size()] = 0;
    store16(out + valueLengthOffset(key.size()), std::uint16_t(value.size()));
    if (!value.empty()) std::memcpy(out + valueOffset(key.size()), value.data(), value.size());
    out[valueOffset(key.size()) + value.size()] = 0;
}

}  // namespace hshtab::format
