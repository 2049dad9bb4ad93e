// Resource names from headers; see resource_names.h.
#include "preview/resource_names.h"

#include <charconv>

namespace hshtab::preview {

namespace {

// Turns the #define lines of resource headers into two maps from number to name, one taking every
// definition and one leaving dialog names out. read() cuts a header into lines, definitionIn()
// accepts or rejects each, and the two lookups answer from the maps. Repeated calls of read() add
// to the same maps, so the order of the headers decides which name a shared number keeps.
bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNamePart(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

bool namesADialog(std::string_view name) { return name.substr(0, 3) == "IDD"; }
bool namesAControl(std::string_view name) { return name.substr(0, 3) == "IDC"; }

// `name` points into the header's text, so a Definition must not outlive it; the maps store
// copies.
struct Definition {
    std::string_view name;
    std::uint16_t number;
};

// "#define NAME 101" or "# define NAME 0x65", then blanks and perhaps a comment.
std::optional<Definition> definitionIn(std::string_view line) {
    line = skipBlanks(line);
    if (line.empty() || line.front() != '#') return std::nullopt;
    line = skipBlanks(line.substr(1));
    // The blank after the word keeps "#defined" out, and the size is tested before line[6] is
    // read.
    if (line.substr(0, 6) != "define" || line.size() < 7 || !isBlank(line[6])) return std::nullopt;
    line = skipBlanks(line.substr(6));
    std::size_t length = 0;
    while (length < line.size() && isNamePart(line[length])) ++length;
    if (length == 0 || !isNameStart(line[0])) return std::nullopt;
    const std::string_view name = line.substr(0, length);
    line = skipBlanks(line.substr(length));
    int base = 10;
    if (line.substr(0, 2) == "0x" || line.substr(0, 2) == "0X") {
        base = 16;
        line.remove_prefix(2);
    }
    unsigned number = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number, base);
    // Resource numbers have 16 bits: 65535 passes, while 65536 is rejected here, before the cast
    // below could cut it to 0.
    if (error != std::errc() || end == line.data() || number > 0xFFFF) return std::nullopt;
    const std::string_view rest = skipBlanks(line.substr(std::size_t(end - line.data())));
    // Only a comment may follow the number, so "101L" and "100 + 1" are passed over.
    if (!rest.empty() && rest.substr(0, 2) != "//" && rest.substr(0, 2) != "/*") return std::nullopt;
    return Definition{name, std::uint16_t(number)};
}

}  // namespace

void ResourceNames::read(std::string_view header) {
    while (!header.empty()) {
        const std::size_t end = header.find('\n');
        const std::string_view line = header.substr(0, end);
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        // The carriage return of a CRLF line is cut off first: isBlank() does not count it, so it
        // would fail the check of what follows the number.
        const auto definition = definitionIn(line.substr(0, line.find('\r')));
        if (!definition) continue;
        // With IDC_A 101 and then IDD_B 101, names_ goes from IDC_A to IDD_B while controls_ keeps
        // IDC_A.
        auto [known, added] = names_.try_emplace(definition->number, definition->name);
        if (!added && !namesADialog(known->second) && namesADialog(definition->name))
            known->second = std::string(definition->name);
        if (namesADialog(definition->name)) continue;
        auto [control, first] = controls_.try_emplace(definition->number, definition->name);
        if (!first && !namesAControl(control->second) && namesAControl(definition->name))
            control->second = std::string(definition->name);
    }
}

std::optional<std::string> ResourceNames::nameOf(std::uint16_t number) const {
    const auto found = names_.find(number);
    if (found == names_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> ResourceNames::controlNameOf(std::uint16_t number) const {
    const auto found = controls_.find(number);
    if (found == controls_.end()) return std::nullopt;
    return found->second;
}

}  // namespace hshtab::preview
