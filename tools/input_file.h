// A file the verbs read: read whole into memory, and told apart as a table or a source. Read,
// not mapped: a file that another program shortens while a verb looks at it would end the
// command at the first byte past its end, where a read is told that it shrank.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/finding.h"
#include "format/table_view.h"
#include "platform/file_io.h"

namespace hshtab::tool {

class InputFile {
public:
    InputFile(const char* path, base::FindingSink& sink);
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False when the file cannot be read; error() says why, and the constructor has told the
    // sink. An empty file reads as no bytes.
    bool isReadable() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::span<const std::uint8_t> bytes() const {
        const auto read = contents_.bytes();
        return {reinterpret_cast<const std::uint8_t*>(read.data()), read.size()};
    }

    // A table is a file named *.hsh or one that starts with the table signature (the bytes
    // 40 07, "@" and a control character, which no text source starts with); anything else
    // is a source.
    bool looksLikeTable() const;

private:
    std::string path_;
    platform::FileContents contents_;
    std::string error_;
};

// The table `input` holds, or nothing once `sink` has been told why it cannot be used.
// The view reads `input`'s bytes, so `input` must outlive it.
std::optional<format::TableView> usableTable(const char* path, const InputFile& input, base::FindingSink& sink);

}  // namespace hshtab::tool
