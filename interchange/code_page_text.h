// Texts of a source's code page to UTF-8 and back, over platform/code_page.h, with what
// does not convert located and named: a byte that is undefined in the code page, or a
// character the code page cannot hold. Both platforms give the same answers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace hshtab::interchange {

// Where a text does not convert, and what stands there.
struct EncodingFault {
    std::size_t offset;  // of the byte or character, within the text
    std::string what;    // "byte 0x81", "U+0159 'ř'"
};

// A source's bytes in code page `codePage` as UTF-8.
class SourceDecoder {
public:
    explicit SourceDecoder(int codePage);
    // Fails when the platform cannot convert this code page.
    const platform::Status& status() const { return converter_.status(); }
    int codePage() const { return codePage_; }

    // Appends the UTF-8 form of `bytes` to `out`, or names the first byte that the code page
    // leaves undefined (Windows reads such bytes of a single-byte code page as C1 controls,
    // and those of Asian code pages as private-use characters, so neither counts as text).
    std::optional<EncodingFault> decode(std::string_view bytes, std::string& out) const;

private:
    bool decodesCleanly(std::string_view bytes, std::string& out) const;

    int codePage_;
    platform::CodePageConverter converter_;
};

// UTF-8 texts in code page `codePage`.
class SourceEncoder {
public:
    explicit SourceEncoder(int codePage);
    const platform::Status& status() const;
    int codePage() const { return codePage_; }

    // Appends `utf8` in the code page to `out`, or names the first character the code page
    // cannot hold. A character counts as held only when it reads back as itself, so no
    // look-alike (a yen sign as a backslash) ever stands in for it. `utf8` must be UTF-8.
    std::optional<EncodingFault> encode(std::string_view utf8, std::string& out) const;

private:
    bool encodesCleanly(std::string_view utf8, std::string& out) const;

    int codePage_;
    platform::CodePageConverter encoder_;
    SourceDecoder decoder_;
};

// "U+0159 'ř'" for the UTF-8 character that `utf8` starts with.
std::string describeCharacter(std::string_view utf8);

}  // namespace hshtab::interchange
