// The key rule; see key_rule.h.
#include "format/key_rule.h"

#include <cstdint>

namespace hshtab::format {

// Tests the length first, then scans the bytes once from the front and returns at the first one
// that breaks the rule, so "a b=" gives holdsSpace and never reaches the "=". The fault found is
// what describe and codeOf turn into message words and a finding code.
std::optional<KeyFault> keyFault(std::string_view key) {
    if (key.size() < kMinKeyLength) return KeyFault::tooShort;
    if (key.size() > kMaxKeyLength) return KeyFault::tooLong;
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Where char is signed, a byte such as 0xE9 would be negative and slip past the 0x80 test
        // without this cast.
        const auto byte = std::uint8_t(key[i]);
        if (byte == 0) return KeyFault::holdsNul;
        if (byte == ' ') return KeyFault::holdsSpace;
        if (byte >= 0x80) return KeyFault::holdsHighByte;
        if (byte == '=') return KeyFault::holdsEquals;
        // The bound comes before key[i + 1], since a view need not have a byte after its last. A
        // single "$" passes, even at the end: "a$" is a key, "a$$" fails at i = 1.
        if (byte == '$' && i + 1 < key.size() && key[i + 1] == '$') return KeyFault::holdsMarker;
    }
    return std::nullopt;
}

const char* describe(KeyFault fault) {
    switch (fault) {
    case KeyFault::tooShort: return "is shorter than 2 bytes";
    case KeyFault::tooLong: return "is longer than 65535 bytes";
    case KeyFault::holdsNul: return "holds a NUL byte";
    case KeyFault::holdsSpace: return "holds a space";
    case KeyFault::holdsHighByte: return "holds a byte of 0x80 or above";
    case KeyFault::holdsEquals: return "holds \"=\"";
    case KeyFault::holdsMarker: return "holds \"$$\"";
    }
    // Reached only by a value outside the enumerators; with no default label, compilers can warn
    // when a new fault lacks its case.
    return "is not a key";
}

base::FindingCode codeOf(KeyFault fault) {
    switch (fault) {
    case KeyFault::tooShort: return "key-too-short";
    case KeyFault::tooLong: return "key-too-long";
    case KeyFault::holdsNul: return "key-holds-nul";
    case KeyFault::holdsSpace: return "key-holds-space";
    case KeyFault::holdsHighByte: return "key-holds-high-byte";
    case KeyFault::holdsEquals: return "key-holds-equals";
    case KeyFault::holdsMarker: return "key-holds-marker";
    }
    return "key-fault";
}

}  // namespace hshtab::format
