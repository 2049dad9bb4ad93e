// The text of a source file as the readers of extract/ take it: UTF-16 in either byte order,
// with its byte-order mark (as Visual Studio saves resource scripts) or without it, decoded
// to UTF-8; the mark of a UTF-8 file dropped; any other file as its bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hshtab::extract {

enum class ScriptEncoding { bytes, utf16le, utf16be };

class ScriptText {
public:
    explicit ScriptText(std::span<const std::uint8_t> bytes);
    ScriptText(const ScriptText&) = delete;
    ScriptText& operator=(const ScriptText&) = delete;

    // Points into the file's bytes, or into this object when the text was decoded.
    std::string_view text() const { return text_; }
    ScriptEncoding encoding() const { return encoding_; }
    // What the reader should be warned of: NUL bytes in a file that is not UTF-16, half a
    // UTF-16 character at the end. Empty when nothing.
    const std::string& warning() const { return warning_; }

private:
    void decode(std::span<const std::uint8_t> bytes, ScriptEncoding encoding);

    std::string decoded_;
    std::string_view text_;
    ScriptEncoding encoding_ = ScriptEncoding::bytes;
    std::string warning_;
};

}  // namespace hshtab::extract
