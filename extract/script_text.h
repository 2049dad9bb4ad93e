// The text of a source file as the readers of extract/ take it: a UTF-16LE file with its
// byte-order mark (as Visual Studio saves resource scripts) decoded to UTF-8, the mark of
// a UTF-8 file dropped, any other file as its bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hshtab::extract {

class ScriptText {
public:
    explicit ScriptText(std::span<const std::uint8_t> bytes);
    ScriptText(const ScriptText&) = delete;
    ScriptText& operator=(const ScriptText&) = delete;

    // Points into the file's bytes, or into this object when the text was decoded.
    std::string_view text() const { return text_; }

private:
    std::string decoded_;
    std::string_view text_;
};

}  // namespace hshtab::extract
