// Findings and their sinks; see finding.h.
#include "base/finding.h"

namespace hshtab::base {

const char* describe(Severity severity) {
    switch (severity) {
    case Severity::note: return "note";
    case Severity::warning: return "warning";
    case Severity::error: return "error";
    }
    return "error";
}

std::string format(const Finding& finding) {
    std::string line = finding.file.empty() ? std::string("hshtab") : finding.file;
    if (!finding.file.empty() && finding.line > 0) line += ':' + std::to_string(finding.line);
    line += ": ";
    line += describe(finding.severity);
    line += ": ";
    if (!finding.place.empty()) line += finding.place + ": ";
    return line + finding.text;
}

void FindingList::report(Finding finding) {
    counts_.count(finding.severity);
    findings_.push_back(std::move(finding));
}

void FindingPrinter::report(Finding finding) {
    counts_.count(finding.severity);
    const std::string line = format(finding) + '\n';
    std::fwrite(line.data(), 1, line.size(), stream_);
}

std::string quoted(std::string_view text, std::size_t limit) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t') out += "\\t";
        else if (byte == '\r') out += "\\r";
        else if (byte == '\n') out += "\\n";
        else if (byte == '\\') out += "\\\\";
        else if (byte >= 0x20 && byte < 0x7F) out += char(byte);
        else out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    }
    if (text.size() > limit) out += "...";
    return out + "'";
}

}  // namespace hshtab::base
