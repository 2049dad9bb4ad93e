// Preview findings; see preview_findings.h.
#include "preview/preview_findings.h"

#include "format/key_rule.h"

namespace hshtab::preview {

// Turns what was found in a dialog into one printed line. The label functions word the dialog, the
// control or the caption, previewFinding joins those words into the place of a finding, and the
// printer counts the finding by severity, formats it and writes it to its stream. The text tests
// and quoting stand apart from that path and keep no state; only the printer does, in its counts.
std::string dialogLabel(const NameOrNumber& name, const ResourceNames& names) {
    if (const auto* number = std::get_if<std::uint16_t>(&name))
        if (const auto symbol = names.nameOf(*number)) return "dialog " + *symbol + " (" + describe(name) + ")";
    return "dialog " + describe(name);
}

namespace {

std::string keyPart(std::string_view key) { return key.empty() ? "" : ", key " + std::string(key); }

}  // namespace

std::string controlLabel(long id, const std::string& className, const ResourceNames& names, std::string_view key) {
    // The range is tested before the cast, which would wrap: -1 would become 65535 and 65537 would
    // become 1, and either could take another control's name.
    const auto name = id >= 0 && id <= 0xFFFF ? names.controlNameOf(std::uint16_t(id)) : std::nullopt;
    const std::string number = std::to_string(id);
    const std::string label = name ? *name + " (" + number + ", " + className + ")" : number + " (" + className + ")";
    return "control " + label + keyPart(key);
}

std::string captionLabel(std::string_view key) { return "caption" + keyPart(key); }

// Bytes are compared with ASCII ranges, so the locale plays no part and a UTF-8 letter such as "Ü"
// fails. "IDS_OPEN" passes the loop with an underscore seen; "CANCEL" passes it without one and is
// refused at the end.
bool hasKeyForm(std::string_view text) {
    if (text.empty() || text.front() < 'A' || text.front() > 'Z') return false;
    bool underscore = false;
    for (const char c : text) {
        if (c == '_') underscore = true;
        else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return underscore && text.size() >= format::kMinKeyLength;
}

std::string quotedText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

base::Finding previewFinding(const std::string& module, const std::string& where,
                                const std::string& subject, base::FindingCode code,
                                base::Severity severity, std::string text) {
    base::Finding finding;
    finding.file = module;
    // With an empty subject the place is `where` alone, without a trailing comma.
    finding.place = subject.empty() ? where : where + ", " + subject;
    finding.severity = severity;
    finding.code = code;
    finding.text = std::move(text);
    return finding;
}

std::string formatPreviewFinding(const base::Finding& finding) {
    std::string line = finding.file + ": ";
    if (!finding.place.empty()) line += finding.place + ": ";
    return line + base::describe(finding.severity) + ": " + finding.text;
}

void PreviewFindingPrinter::report(base::Finding finding) {
    counts_.count(finding.severity);
    // The line is built whole, then written by length, so a '%' in a dialog's text is never taken
    // as a format.
    const std::string line = formatPreviewFinding(finding) + '\n';
    std::fwrite(line.data(), 1, line.size(), stream_);
}

}  // namespace hshtab::preview
