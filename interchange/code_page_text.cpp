// Code-page texts; see code_page_text.h.
#include "interchange/code_page_text.h"

#include <algorithm>
#include <cstdio>

#include "base/text_decoding.h"

namespace hshtab::interchange {

namespace {

using Direction = platform::CodePageConverter::Direction;
// The Windows code page number of UTF-8. Decoding and encoding branch on it and never hand such
// text to a converter.
constexpr int kUtf8 = 65001;

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Every code page here writes ASCII as ASCII, so such texts need no conversion.
bool isAsianCodePage(int codePage) { return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950; }

// Characters no code page of a source means: C1 controls and private-use characters, which
// Windows gives for bytes its tables leave undefined.
bool holdsUndefinedCharacter(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        // The minimum of 1 keeps the loop moving where no valid sequence starts and the length is
        // 0.
        const std::size_t length = std::max<std::size_t>(base::utf8SequenceLength(utf8.substr(at), &c), 1);
        if ((c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF)) return true;
        at += length;
    }
    return false;
}

std::string hexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

}  // namespace

// Describes only the first character, and the text must not be empty. "é" gives "U+00E9 'é'", a
// line feed just "U+000A" because control characters are not quoted, and a stray byte FF gives
// "byte 0xFF".
std::string describeCharacter(std::string_view utf8) {
    char32_t c = 0;
    const std::size_t length = base::utf8SequenceLength(utf8, &c);
    if (length == 0) return "byte " + hexByte(static_cast<unsigned char>(utf8[0]));
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return text;
    return std::string(text) + " '" + std::string(utf8.substr(0, length)) + "'";
}

SourceDecoder::SourceDecoder(int codePage) : codePage_(codePage), converter_(codePage, Direction::toUtf8) {}

// `out` may already hold earlier text, so only the part added here is searched, and it is cut off
// again when it holds an undefined character. UTF-8 skips the search, since private-use characters
// can be genuine there.
bool SourceDecoder::decodesCleanly(std::string_view bytes, std::string& out) const {
    const std::size_t kept = out.size();
    if (!converter_.convert(bytes, out)) return false;
    if (codePage_ != kUtf8 && holdsUndefinedCharacter(std::string_view(out).substr(kept))) {
        out.resize(kept);
        return false;
    }
    return true;
}

// No value means success, with the text appended to `out`; a fault carries the byte offset into
// `bytes`.
std::optional<EncodingFault> SourceDecoder::decode(std::string_view bytes, std::string& out) const {
    // An empty text also counts as ASCII and returns here, so `bytes[0]` further down exists.
    if (isAscii(bytes)) {
        out += bytes;
        return std::nullopt;
    }
    if (codePage_ == kUtf8) {
        const std::size_t invalid = base::firstInvalidUtf8(bytes);
        if (invalid != bytes.size()) return EncodingFault{invalid, "byte " + hexByte(static_cast<unsigned char>(bytes[invalid]))};
        out += bytes;
        return std::nullopt;
    }
    if (decodesCleanly(bytes, out)) return std::nullopt;
    // Character by character, to name the byte: one byte, or a lead and a trail byte.
    const std::size_t longest = isAsianCodePage(codePage_) ? 2 : 1;
    std::string scratch;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = 1;
        for (; length <= longest && at + length <= bytes.size(); ++length) {
            scratch.clear();
            if (decodesCleanly(bytes.substr(at, length), scratch)) break;
        }
        // A break leaves both tests false. Otherwise no length worked: on a one-byte page `length`
        // ends at 2, past `longest`, and at the end of the text a lone lead byte has no trail byte
        // to try.
        if (length > longest || at + length > bytes.size())
            return EncodingFault{at, "byte " + hexByte(static_cast<unsigned char>(bytes[at]))};
        at += length;
    }
    // Every piece decoded alone although the whole did not; this is still a failure, placed at
    // offset 0.
    return EncodingFault{0, "byte " + hexByte(static_cast<unsigned char>(bytes[0]))};
}

SourceEncoder::SourceEncoder(int codePage)
    : codePage_(codePage), encoder_(codePage, Direction::fromUtf8), decoder_(codePage) {}

// Encoding needs both directions, because each result is decoded back, so a decoder that failed
// counts too.
const platform::Status& SourceEncoder::status() const {
    return encoder_.status().isOk() ? decoder_.status() : encoder_.status();
}

// Succeeds only when the new bytes decode back to exactly `utf8`, which catches a character
// replaced by a similar one.
bool SourceEncoder::encodesCleanly(std::string_view utf8, std::string& out) const {
    const std::size_t kept = out.size();
    if (!encoder_.convert(utf8, out)) return false;
    std::string back;
    if (decoder_.decode(std::string_view(out).substr(kept), back) || back != utf8) {
        out.resize(kept);
        return false;
    }
    return true;
}

std::optional<EncodingFault> SourceEncoder::encode(std::string_view utf8, std::string& out) const {
    if (codePage_ == kUtf8 || isAscii(utf8)) {
        out += utf8;
        return std::nullopt;
    }
    if (encodesCleanly(utf8, out)) return std::nullopt;
    std::string scratch;
    // Finds the first character that fails alone. For "ař" in code page 1252, "a" passes, then "ř"
    // gives offset 1 and "U+0159 'ř'".
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = std::max<std::size_t>(base::utf8SequenceLength(utf8.substr(at)), 1);
        scratch.clear();
        if (!encodesCleanly(utf8.substr(at, length), scratch)) return EncodingFault{at, describeCharacter(utf8.substr(at))};
        at += length;
    }
    return EncodingFault{0, describeCharacter(utf8)};
}

}  // namespace hshtab::interchange
