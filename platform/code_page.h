// Conversion between UTF-8 and the 8-bit encodings of sources and PO files: a Windows code
// page by number, or a charset by the name a PO header gives it. iconv on POSIX,
// MultiByteToWideChar / WideCharToMultiByte on Windows; nothing is ever substituted.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace hshtab::platform {

class CodePageConverter {
public:
    enum class Direction { toUtf8, fromUtf8 };

    // A converter between UTF-8 and code page `codePage` (65001 is UTF-8 itself).
    CodePageConverter(int codePage, Direction direction);
    // A converter from the charset `name` ("ISO-8859-2", "windows-1250", "SHIFT_JIS") to
    // UTF-8, for PO files whose header names another charset.
    explicit CodePageConverter(const std::string& charsetName);
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    // Fails when the platform cannot convert this encoding at all.
    const Status& status() const { return status_; }

    // Appends the whole of `text`, converted, to `out` and returns true; or returns false and
    // leaves `out` as it was when any part of it does not convert: a byte sequence undefined
    // in the encoding or cut short, or a character the encoding cannot hold (a character that
    // would only come out as a default or a look-alike counts as one it cannot hold).
    bool convert(std::string_view text, std::string& out) const;

private:
    struct State;
    std::unique_ptr<State> state_;
    Status status_ = Status::ok();
};

}  // namespace hshtab::platform
