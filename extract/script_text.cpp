// Decoding the text of source files; see script_text.h.
#include "extract/script_text.h"

#include <algorithm>

#include "base/text_decoding.h"

namespace hshtab::extract {
namespace {

// No 8-bit or UTF-8 text holds NUL bytes, while UTF-16 of scripts and sources, whatever
// their language, is rich in characters below U+0100 (keywords, blanks, line ends), whose
// other byte is 0. So the order whose NULs are at least a quarter of the units, and at
// least four times those of the other order, is the file's.
ScriptEncoding guessedEncoding(std::span<const std::uint8_t> bytes) {
    bytes = bytes.first(std::min<std::size_t>(bytes.size(), 1 << 16));
    std::size_t atEven = 0, atOdd = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == 0) ++(i % 2 ? atOdd : atEven);
    const std::size_t units = bytes.size() / 2;
    if (atOdd * 4 >= units && atOdd >= 4 * atEven && atOdd > 0) return ScriptEncoding::utf16le;
    if (atEven * 4 >= units && atEven >= 4 * atOdd && atEven > 0) return ScriptEncoding::utf16be;
    return ScriptEncoding::bytes;
}

}  // namespace

ScriptText::ScriptText(std::span<const std::uint8_t> bytes) {
    const bool le = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool be = bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (le || be) {
        decode(bytes.subspan(2), le ? ScriptEncoding::utf16le : ScriptEncoding::utf16be);
        return;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
    if (std::find(bytes.begin(), bytes.end(), 0) == bytes.end()) {
        text_ = {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
        return;
    }
    if (const auto guessed = guessedEncoding(bytes); guessed != ScriptEncoding::bytes) {
        decode(bytes, guessed);
        return;
    }
    text_ = {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    warning_ = "holds NUL bytes but does not read as UTF-16LE or UTF-16BE; read as 8-bit text, its keys may be wrong";
}

void ScriptText::decode(std::span<const std::uint8_t> bytes, ScriptEncoding encoding) {
    encoding_ = encoding;
    decoded_ = base::utf16ToUtf8(bytes, encoding == ScriptEncoding::utf16be);
    text_ = decoded_;
    if (bytes.size() % 2)
        warning_ = std::string("ends in half a ") + (encoding == ScriptEncoding::utf16be ? "UTF-16BE" : "UTF-16LE") +
                   " character, which is left out";
}

}  // namespace hshtab::extract
