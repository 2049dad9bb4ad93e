// Input files of the verbs; see input_file.h.
#include "tools/input_file.h"

#include "format/table_format.h"
#include "tools/command.h"

namespace hshtab::tool {

// Reads a file whole at construction, reports a failed read to the sink, and then tells tables
// from sources and opens a table view over the same bytes.
InputFile::InputFile(const char* path, base::FindingSink& sink) : path_(path), contents_(path) {
    if (!contents_.status().isOk()) error_ = contents_.status().message();
    if (!error_.empty()) sink.report({path, 0, {}, base::Severity::error, "unreadable", error_});
}

bool InputFile::looksLikeTable() const {
    const auto dot = path_.rfind('.');
    if (dot != std::string::npos) {
        std::string extension = path_.substr(dot + 1);
        // Setting bit 0x20 lowers ASCII letters, so "HSH" matches "hsh"; the name alone then
        // decides, even for an empty file.
        for (char& c : extension) c = char(c | 0x20);
        if (extension == "hsh") return true;
    }
    const auto signature = format::TableHeader::kSignature;
    const auto file = bytes();
    // The size test keeps load16 from reading past a file shorter than two bytes.
    return file.size() >= 2 && format::load16(file.data()) == signature;
}

std::optional<format::TableView> usableTable(const char* path, const InputFile& input, base::FindingSink& sink) {
    // The constructor has already reported this failure, so a second finding is not added.
    if (!input.isReadable()) return std::nullopt;
    format::FrameFault fault{};
    auto table = format::TableView::open(input.bytes(), &fault);
    if (!table)
        sink.report({path, 0, {}, base::Severity::error, "unusable-table",
                              std::string("not a usable table (") + format::describe(fault) + "); `hshtab check " +
                                  path + "` names the damage"});
    return table;
}

}  // namespace hshtab::tool
