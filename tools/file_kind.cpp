// Kinds of files; see file_kind.h.
#include "tools/file_kind.h"

#include <algorithm>
#include <string>

#include "format/table_format.h"

namespace hshtab::tool {
namespace {

// Enough for the longest run of comments and blank lines before a PO file's first msgid that
// anyone writes (a licence, a list of translators); a file whose first line of another kind
// lies further on is taken for a source.
constexpr std::size_t kKindBytes = 1 << 20;

bool startsPoMessage(std::string_view line) {
    for (const std::string_view keyword : {"msgctxt", "msgid"}) {
        if (!line.starts_with(keyword)) continue;
        const char next = line.size() > keyword.size() ? line[keyword.size()] : '\0';
        return next == ' ' || next == '\t' || next == '"';
    }
    return false;
}

// A SARIF log is JSON; of JSON only a log of the version --sarif-output writes counts, so
// that the log never replaces another tool's JSON file. The "version" member is looked for
// as text: SARIF writers put it among the first members, before the runs.
bool isSarifLog(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || text[first] != '{') return false;
    for (auto at = text.find("\"version\""); at != std::string_view::npos; at = text.find("\"version\"", at + 1)) {
        auto rest = text.substr(at + 9);
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t\r\n"), rest.size()));
        if (!rest.starts_with(':')) continue;
        rest.remove_prefix(1);
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t\r\n"), rest.size()));
        if (rest.starts_with("\"2.1.0\"")) return true;
    }
    return false;
}

}  // namespace

FileKind kindOfText(std::string_view text) {
    const auto signature = format::TableHeader::kSignature;
    if (text.size() >= 2 && format::load16(reinterpret_cast<const std::uint8_t*>(text.data())) == signature)
        return FileKind::table;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (isSarifLog(text)) return FileKind::sarif;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = std::min(text.find('\n', at), text.size());
        const auto line = text.substr(at, end - at);
        at = end + 1;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[0] == '#') continue;
        return startsPoMessage(line.substr(first)) ? FileKind::po : FileKind::source;
    }
    return FileKind::source;
}

std::optional<FileKind> kindOfFile(const char* path) {
    // Read, not mapped, and shared with anyone: on Windows a mapped file cannot be replaced,
    // so a look into a table would make another build's replacement of it fail.
    const platform::ReadOnlyFile file(path, platform::Sharing::anyone);
    std::string start;
    if (!file.isOpen() || !readStart(file, kKindBytes, start).isOk() || start.empty()) return std::nullopt;
    return kindOfText(start);
}

std::string_view describe(FileKind kind) {
    switch (kind) {
        case FileKind::table: return "a string table";
        case FileKind::po: return "a PO file";
        case FileKind::sarif: return "a SARIF log";
        case FileKind::source: return "a text source";
    }
    return "a file";
}

}  // namespace hshtab::tool
