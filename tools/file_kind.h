// What a file holds, told by its first bytes: a string table, a PO file, a SARIF log or a
// text source.
// The verbs ask it before they replace a file, so that none replaces a file of another kind.
#pragma once

#include <optional>
#include <string_view>

#include "platform/file_io.h"
#include "platform/file_view.h"

namespace hshtab::tool {

enum class FileKind {
    table,   // starts with the table signature, 40 07
    po,      // its first line that is neither blank nor a "#" comment starts with msgid or msgctxt
    sarif,   // a JSON object whose "version" is "2.1.0", as --sarif-output writes it
    source,  // anything else: a text source, or text of some other kind
};

FileKind kindOfText(std::string_view text);

// The bytes of a file, read whole, without a word when it cannot be read (the verb that
// reads it for real says why).
class FileGlance {
public:
    explicit FileGlance(const char* path) : contents_(path) {}
    bool isReadable() const { return contents_.status().isOk(); }
    std::string_view text() const { return {contents_.bytes().data(), contents_.bytes().size()}; }

private:
    platform::FileContents contents_;
};

// The kind of the file at `path`; nothing when it is missing, empty or cannot be read.
std::optional<FileKind> kindOfFile(const char* path);

// "a string table", "a PO file", "a SARIF log", "a text source".
std::string_view describe(FileKind kind);

}  // namespace hshtab::tool
