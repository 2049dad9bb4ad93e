// The one rule of what a key may be: what the build stores, the table check accepts, the
// source writer writes and lookups search for. Every reader and writer of keys asks here.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/finding_codes.h"


namespace hshtab::format {

inline constexpr std::size_t kMinKeyLength = 2;
// The range of a record's 16-bit length field, for keys and values alike.
inline constexpr std::size_t kMaxKeyLength = 0xFFFF;

// Why a key can never be stored. Length comes first; otherwise the first byte that breaks
// the rule decides, so a message names what a reader sees first.
enum class KeyFault {
    tooShort,      // fewer than 2 bytes
    tooLong,       // more than 65,535 bytes, the range of a record's length field
    holdsNul,      // a NUL byte would end the key for every C caller
    holdsSpace,    // keyHash cannot hash a space
    holdsHighByte, // nor a byte of 0x80 or above
    holdsEquals,   // "=" ends a key in a source
    holdsMarker,   // "$$" starts the next entry in a source
};

// Nothing when `key` may be stored.
std::optional<KeyFault> keyFault(std::string_view key);

// Words for a message, to follow "key": "is shorter than 2 bytes", "holds a space", ...
const char* describe(KeyFault fault);

// A stable name of the fault for findings: "key-too-short", ...
base::FindingCode codeOf(KeyFault fault);

// The rule as a lookup applies it to a key it has hashed anyway (NUL-terminated, so without
// NUL): length and hashability decide; a key holding "=" or "$$" is never stored, so it is
// simply not found.
constexpr bool mayBeStored(bool hashable, std::size_t length) {
    return hashable && length >= kMinKeyLength && length <= kMaxKeyLength;
}

}  // namespace hshtab::format
