// The checked resource byte reader; see byte_reader.h.
#include "preview/byte_reader.h"

#include <algorithm>

#include "base/text_decoding.h"

namespace hshtab::preview {

// Decodes numbers, strings and number-or-string fields from a byte span, moving one shared
// position forward. Each read asks fits first, and a refusal there sets a flag that stays set.
// Callers may therefore make several reads and test the outcome once at the end.
std::string describe(const NameOrNumber& name) {
    if (const auto* number = std::get_if<std::uint16_t>(&name)) return std::to_string(*number);
    return std::get<std::string>(name);
}

bool ByteReader::fits(std::size_t count) {
    // The subtraction in remaining() relies on position_ never passing the size, or it would wrap
    // to a huge count.
    if (failed_ || count > remaining()) failed_ = true;
    return !failed_;
}

std::optional<std::uint16_t> ByteReader::u16() {
    if (!fits(2)) return std::nullopt;
    const std::uint16_t value = std::uint16_t(bytes_[position_] | bytes_[position_ + 1] << 8);
    position_ += 2;
    return value;
}

std::optional<std::uint32_t> ByteReader::u32() {
    const auto low = u16();
    const auto high = u16();
    if (!low || !high) return std::nullopt;
    return std::uint32_t(*low) | std::uint32_t(*high) << 16;
}

std::optional<std::string> ByteReader::string16() {
    const std::size_t start = position_;
    for (;;) {
        const auto unit = u16();
        if (!unit) return std::nullopt;
        if (*unit == 0) break;
    }
    // The range leaves out the terminator: "OK" from 0 ends with position_ at 6, so 4 bytes are
    // converted.
    return base::utf16leToUtf8(bytes_.subspan(start, position_ - 2 - start));
}

std::optional<NameOrNumber> ByteReader::nameOrNumber() {
    if (!fits(2)) return std::nullopt;
    // This only peeks, so a string's first unit is still there for string16.
    if (bytes_[position_] == 0xFF && bytes_[position_ + 1] == 0xFF) {
        position_ += 2;
        const auto number = u16();
        if (!number) return std::nullopt;
        return NameOrNumber(*number);
    }
    auto text = string16();
    if (!text) return std::nullopt;
    return NameOrNumber(std::move(*text));
}

bool ByteReader::skip(std::size_t count) {
    if (!fits(count)) return false;
    position_ += count;
    return true;
}

void ByteReader::alignTo4() {
    // 5 becomes 8 and 8 stays 8; in a span of 6 bytes, 5 becomes 6 and the next read fails.
    position_ = std::min(bytes_.size(), (position_ + 3) & ~std::size_t(3));
}

}  // namespace hshtab::preview
