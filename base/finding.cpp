// Findings and their sinks; see finding.h.
#include "base/finding.h"

namespace hshtab::base {

// Turns findings into text lines and feeds the sinks that count, keep, forward or print them. Both
// formatters join the same helper results in the same order, so the coloured line differs from the
// plain one only by its escape sequences. Each sink counts a finding's severity before it passes
// the finding on.
const char* describe(Severity severity) {
    switch (severity) {
    case Severity::note: return "note";
    case Severity::warning: return "warning";
    case Severity::error: return "error";
    }
    return "error";
}

namespace {

std::string location(const Finding& finding) {
    std::string text = finding.file.empty() ? std::string("hshtab") : finding.file;
    if (!finding.file.empty() && finding.line > 0) text += ':' + std::to_string(finding.line);
    return text + ':';
}

std::string message(const Finding& finding) {
    return finding.place.empty() ? finding.text : finding.place + ": " + finding.text;
}

// SGR sequences as GCC writes them; "\33[K" clears to the end of the line, so a background
// colour never runs on.
const char* colourOf(Severity severity) {
    switch (severity) {
    case Severity::note: return "\33[01;36m\33[K";
    case Severity::warning: return "\33[01;35m\33[K";
    case Severity::error: return "\33[01;31m\33[K";
    }
    return "";
}

constexpr const char* kBold = "\33[01m\33[K";
constexpr const char* kPlain = "\33[m\33[K";

}  // namespace

std::string format(const Finding& finding) {
    return location(finding) + ' ' + describe(finding.severity) + ": " + message(finding);
}

std::string formatInColour(const Finding& finding) {
    return kBold + location(finding) + kPlain + ' ' + colourOf(finding.severity) + describe(finding.severity) + ": " +
           kPlain + message(finding);
}

void FindingList::report(Finding finding) {
    // Counted before the move, so a finding is still counted when push_back throws.
    counts_.count(finding.severity);
    findings_.push_back(std::move(finding));
}

void CountingSink::report(Finding finding) {
    counts_.count(finding.severity);
    if (next_) next_->report(std::move(finding));
}

void FindingPrinter::report(Finding finding) {
    counts_.count(finding.severity);
    const std::string line = (colour_ ? formatInColour(finding) : format(finding)) + '\n';
    std::fwrite(line.data(), 1, line.size(), stream_);
}

std::string quoted(std::string_view text, std::size_t limit) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        // Unsigned, because a negative char would pass for a control byte and index kHex out of
        // range; 0xE9 becomes \xe9.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t') out += "\\t";
        else if (byte == '\r') out += "\\r";
        else if (byte == '\n') out += "\\n";
        else if (byte == '\\') out += "\\\\";
        else if (byte >= 0x20 && byte < 0x7F) out += char(byte);
        else out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    }
    // The limit counts bytes of the input, not of the output, where one byte can take four
    // characters.
    if (text.size() > limit) out += "...";
    return out + "'";
}

}  // namespace hshtab::base
