// A little-endian reader over a span of resource bytes that refuses to step past its end:
// the one decoder under the RES reader (res_file.h) and the dialog template reader
// (dialog_template.h). After the first read that does not fit, every read fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace hshtab::preview {

using Bytes = std::span<const std::uint8_t>;

// A resource's type or name, a class or a text in a template: a number, or a string.
using NameOrNumber = std::variant<std::uint16_t, std::string>;

// "101", or the string itself.
std::string describe(const NameOrNumber& name);

class ByteReader {
public:
    explicit ByteReader(Bytes bytes, std::size_t position = 0) : bytes_(bytes), position_(position) {}

    std::optional<std::uint16_t> u16();
    std::optional<std::uint32_t> u32();
    // A NUL-terminated UTF-16LE string, as UTF-8.
    std::optional<std::string> string16();
    // 0xFFFF and a 16-bit number, or a string (a lone 0x0000 is the empty string).
    std::optional<NameOrNumber> nameOrNumber();
    bool skip(std::size_t count);
    // Moves on to the next multiple of 4 from the start of the bytes (never past the end).
    void alignTo4();

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }
    bool failed() const { return failed_; }

private:
    bool fits(std::size_t count);

    Bytes bytes_;
    std::size_t position_;
    bool failed_ = false;
};

}  // namespace hshtab::preview
