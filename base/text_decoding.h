// Text decoding that readers of outside files share: UTF-16 (settings files exported by the
// registry editor, resource scripts saved by Visual Studio) to UTF-8, and UTF-8 itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hshtab::base {

// Appends the UTF-8 form of the code point `c` (at most U+10FFFF).
void appendUtf8(std::string& out, char32_t c);

// UTF-16LE without its byte-order mark, as UTF-8. A trailing odd byte is dropped; a surrogate
// without its partner becomes U+FFFD.
std::string utf16leToUtf8(std::span<const std::uint8_t> bytes);
// The same for UTF-16BE when `bigEndian`.
std::string utf16ToUtf8(std::span<const std::uint8_t> bytes, bool bigEndian);

// The length of the well-formed UTF-8 sequence at the start of `text` (1 to 4), or 0 when
// `text` starts with a byte that begins none: overlong forms, surrogates and code points
// past U+10FFFF are not UTF-8. `codePoint` gets the character when given.
std::size_t utf8SequenceLength(std::string_view text, char32_t* codePoint = nullptr);

// The offset of the first byte of `text` that is not well-formed UTF-8, or text.size().
std::size_t firstInvalidUtf8(std::string_view text);

}  // namespace hshtab::base
