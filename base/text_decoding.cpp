// Text decoding; see text_decoding.h.
#include "base/text_decoding.h"

namespace hshtab::base {

// Turns UTF-16 bytes into UTF-8 and measures or checks UTF-8 text, with no state kept between
// calls. The UTF-16 loop joins surrogate pairs, replaces lone halves and hands each code point to
// appendUtf8, which chooses one to four bytes by size and checks nothing, so surrogates have to be
// gone by then. The UTF-8 check steps through the text one sequence at a time and stops at the
// first that measures 0.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

namespace {

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

std::string utf16leToUtf8(std::span<const std::uint8_t> bytes) { return utf16ToUtf8(bytes, false); }

std::string utf16ToUtf8(std::span<const std::uint8_t> bytes, bool bigEndian) {
    std::string out;
    const std::size_t low = bigEndian ? 1 : 0;
    const auto unitAt = [&](std::size_t i) { return char32_t(bytes[i + low] | bytes[i + 1 - low] << 8); };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unitAt(i);
        if (isHighSurrogate(c) && i + 3 < bytes.size() && isLowSurrogate(unitAt(i + 2))) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            // Skips the low half; the loop's own step skips the high one.
            i += 2;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::size_t utf8SequenceLength(std::string_view text, char32_t* codePoint) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        if (codePoint) *codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t c = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, c = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, c = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, c = lead & 0x07, least = 0x10000;
    else return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        c = c << 6 | (byte(i) & 0x3F);
    }
    // Catches what the lead byte alone lets through: E0 80 80 decodes to 0, below the least of
    // 0x800, ED A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;
    if (codePoint) *codePoint = c;
    return length;
}

std::size_t firstInvalidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = utf8SequenceLength(text.substr(i));
        // Has to return here, as a length of 0 would keep the loop in place for ever.
        if (length == 0) return i;
        i += length;
    }
    return i;
}

}  // namespace hshtab::base
