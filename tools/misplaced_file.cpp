// Input files in the wrong place; see misplaced_file.h.
#include "tools/misplaced_file.h"

#include <array>
#include <optional>
#include <string>

#include "platform/file_view.h"
#include "tools/command.h"
#include "tools/file_kind.h"

namespace hshtab::tool {
namespace {

// Only the first 1 MiB of a file is judged. A source whose first entry lies beyond that is not
// recognised, so isMisplaced lets it pass to the verb.
constexpr std::size_t kGlanceBytes = 1 << 20;

enum class Found { source, table, po };

// An entry counts at the very start, right after a UTF-8 byte order mark, or after a newline; "x
// $$" in mid-line does not.
bool holdsEntries(std::string_view text) {
    return text.starts_with("$$") || text.starts_with("\xEF\xBB\xBF$$") || text.find("\n$$") != std::string_view::npos;
}

// Read, not mapped, and shared with anyone, as kindOfFile reads: a build may be replacing it.
std::optional<Found> foundIn(const char* path) {
    const platform::ReadOnlyFile file(path, platform::Sharing::anyone);
    std::string start;
    if (!file.isOpen() || !readStart(file, kGlanceBytes, start).isOk() || start.empty()) return std::nullopt;
    const FileKind kind = kindOfText(start);
    // The table and PO kinds are settled first, so a "$$" at the start of a line inside one of
    // them does not turn it into a source.
    if (kind == FileKind::table) return Found::table;
    if (kind == FileKind::po) return Found::po;
    if (holdsEntries(start)) return Found::source;
    return std::nullopt;
}

// No Found value maps to kTakesProgram, so where that is the only bit, every recognised file is
// refused: a source gives 8 & 1 = 0.
bool isAccepted(Found found, unsigned accepts) {
    const unsigned bit = found == Found::source ? kTakesSource : found == Found::table ? kTakesTable : kTakesPo;
    return (accepts & bit) != 0;
}

std::string describe(Found found) {
    return found == Found::source ? "a text source" : found == Found::table ? "a string table" : "a PO file";
}

std::string describeAccepted(unsigned accepts) {
    if (accepts == kTakesProgram) return "a program's source or resource script";
    // The whole mask is compared before the single bits: 1 | 2 = 3 would otherwise stop at the
    // kTakesSource test and leave the table unnamed.
    if (accepts == (kTakesSource | kTakesTable)) return "a text source or a string table";
    if (accepts & kTakesSource) return "a text source";
    if (accepts & kTakesTable) return "a string table";
    return "a PO file";
}

std::string whatToRun(Found found, unsigned accepts, const std::string& path) {
    // Tested before the switch, because a source or table given to extract needs another place on
    // the command line, not a conversion.
    if (accepts == kTakesProgram && found != Found::po)
        return "a base of keys is given as --base: hshtab extract --base " + path + " FILE...";
    switch (found) {
    case Found::po:
        return "hshtab po import " + path + " SOURCE makes its source" +
               ((accepts & kTakesSource) ? "" : ", and hshtab build SOURCE TABLE its table");
    case Found::table: return "hshtab dump " + path + " gives its source";
    case Found::source:
        if (accepts & kTakesTable) return "hshtab build " + path + " TABLE makes its table";
        // Reached only where a PO file is wanted, since a place that takes sources has already
        // accepted this one.
        return "hshtab po export BASE " + path + " PO makes its PO file, hshtab po template " + path + " POT a template";
    }
    return {};
}

}  // namespace

bool isMisplaced(const char* path, std::string_view role, unsigned accepts, base::FindingSink& sink) {
    const auto found = foundIn(path);
    if (!found || isAccepted(*found, accepts)) return false;
    const std::string named = role.empty() ? std::string(path) : std::string(role) + " " + path;
    fail(sink, named + " is " + describe(*found) + ", not " + describeAccepted(accepts) + "; " +
                   whatToRun(*found, accepts, path));
    return true;
}

bool isProgramSource(std::string_view path) {
    static constexpr std::array<std::string_view, 12> kExtensions = {"c",  "cc", "cpp", "cxx", "h",  "hh",
                                                                      "hpp", "hxx", "rc", "rc2", "dlg", "inl"};
    const auto dot = path.rfind('.');
    // A separator after the last dot means the dot belongs to a directory: "v1.c/readme" has no
    // extension.
    if (dot == std::string_view::npos || path.find_first_of("/\\", dot) != std::string_view::npos) return false;
    std::string extension(path.substr(dot + 1));
    // Setting bit 0x20 lowers ASCII letters and leaves digits alone, as they have it already:
    // "RC2" becomes "rc2".
    for (char& c : extension) c = char(c | 0x20);
    for (const auto known : kExtensions)
        if (extension == known) return true;
    return false;
}

}  // namespace hshtab::tool
