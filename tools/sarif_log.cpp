// Findings as a SARIF log; see sarif_log.h.
#include "tools/sarif_log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace hshtab::tool {
namespace {

// The length of the UTF-8 sequence at `text[i]`, or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms, and
    // 0xF5 upwards would pass U+10FFFF; all of these give 0.
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = byte < 0x80 ? 1 : byte >= 0xC2 && byte < 0xE0 ? 2 : byte >= 0xE0 && byte < 0xF0 ? 3
                               : byte >= 0xF0 && byte < 0xF5                  ? 4
                                                                              : 0;
    // A sequence cut off by the end of the text is refused before the loop reads its continuation
    // bytes.
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    // Falls back to the byte itself at the end of the text, to stay in bounds; the value matters
    // only for lengths 3 and 4, where the second byte is known to exist.
    const auto second = static_cast<unsigned char>(text[i + 1 < text.size() ? i + 1 : i]);
    // 0xE0 with a second byte below 0xA0 is an overlong form, and 0xED with one from 0xA0 is a
    // surrogate: ED A0 80 would be U+D800.
    if (length == 3 && ((byte == 0xE0 && second < 0xA0) || (byte == 0xED && second >= 0xA0))) return 0;
    // The same for four bytes: below F0 90 the form is overlong, and from F4 90 it lies above
    // U+10FFFF.
    if (length == 4 && ((byte == 0xF0 && second < 0x90) || (byte == 0xF4 && second >= 0x90))) return 0;
    return length;
}

// Returns the text with its surrounding quotes, so callers add none.
std::string jsonString(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8Length(text, i);
        if (length == 0) {
            out += "\\ufffd";
            // Moves on by one byte only, so that valid text after a broken sequence is kept: E2 82
            // followed by "a" gives two replacement characters and then the "a".
            ++i;
            continue;
        }
        if (byte == '"' || byte == '\\') out += {'\\', char(byte)};
        else if (byte == '\n') out += "\\n";
        else if (byte == '\t') out += "\\t";
        else if (byte == '\r') out += "\\r";
        else if (byte < 0x20) out += {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 15]};
        else out.append(text.substr(i, length));
        i += length;
    }
    return out + '"';
}

// Callers put this between quotes without jsonString, so the words must hold nothing that JSON
// would escape.
std::string level(base::Severity severity) { return base::describe(severity); }  // SARIF's words too

std::string message(const base::Finding& finding) {
    return finding.place.empty() ? finding.text : finding.place + ": " + finding.text;
}

// A finding without a line is about its whole file: the region is every byte of it (none
// where it cannot be read), since a result needs a region to be shown in place.
std::string region(const base::Finding& finding) {
    if (finding.line > 0) return R"({"startLine":)" + std::to_string(finding.line) + "}";
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(finding.file), error);
    // On an error file_size returns the largest value of its type, not 0, so the error has to be
    // tested.
    return R"({"byteOffset":0,"byteLength":)" + std::to_string(error ? 0 : size) + "}";
}

// Begins with a comma because result() appends it after the message member; it is a fragment, not
// a JSON value.
std::string location(const base::Finding& finding) {
    return R"(,"locations":[{"physicalLocation":{"artifactLocation":{"uri":)" + jsonString(fileUri(finding.file)) +
           R"(},"region":)" + region(finding) + "}}]";
}

// The summary of a rule as a sentence, which SARIF viewers show as it stands.
std::string sentence(std::string_view summary, const std::string& tail = {}) {
    std::string text(summary);
    // Only an ASCII lower-case letter is raised: "duplicate key" becomes "Duplicate key.", while a
    // summary that starts with a quote or digit stays as it is.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text + tail + '.';
}

// A rule of the registry (base/finding_codes.h), as SARIF describes one.
std::string rule(const base::FindingKind& kind) {
    const std::string verbs = kind.verbs == "all" ? "every verb" : "hshtab " + std::string(kind.verbs);
    return R"({"id":)" + jsonString(kind.code) + R"(,"shortDescription":{"text":)" + jsonString(sentence(kind.summary)) +
           R"(},"fullDescription":{"text":)" +
           jsonString(sentence(kind.summary, "; given by " + verbs + " (see hshtab help findings)")) +
           R"(},"defaultConfiguration":{"level":")" + level(kind.level) + R"("}})";
}

// Lists each code once, in order of first appearance, and skips findings without a file, which
// become notifications. The position in this list is the ruleIndex: codes A, B, A give the rules
// A, B and the indexes 0, 1, 0.
std::vector<base::FindingCode> rulesOf(std::span<const base::Finding> findings) {
    std::vector<base::FindingCode> rules;
    for (const auto& finding : findings)
        if (!finding.file.empty() && std::find(rules.begin(), rules.end(), finding.code) == rules.end()) rules.push_back(finding.code);
    return rules;
}

// `ruleIndex` has to be the position of the finding's code in the rules array of the same log, as
// viewers look the rule up by it.
std::string result(const base::Finding& finding, std::size_t ruleIndex) {
    return R"({"ruleId":)" + jsonString(finding.code) + R"(,"ruleIndex":)" + std::to_string(ruleIndex) +
           R"(,"level":")" + level(finding.severity) + R"(","message":{"text":)" + jsonString(message(finding)) + "}" +
           location(finding) + "}";
}

}  // namespace

std::string fileUri(std::string_view path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri;
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    if (drive) uri = "file:///" + std::string(1, path[0]) + ':';
    else if (path.starts_with('/')) uri = "file://";
    for (std::size_t i = drive ? 2 : 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        // Compared by ranges rather than isalnum, whose answer depends on the locale. "%" is not
        // plain, so a name that holds "%20" becomes "%2520" and reads back unchanged.
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
        if (byte == '\\') uri += '/';
        else if (plain) uri += char(byte);
        else uri += {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
    return uri;
}

// A failure of the command itself, which names no file: a notification of the run, since a
// result needs a location (code scanning refuses a result without one).
std::string notification(const base::Finding& finding) {
    return R"({"level":")" + level(finding.severity) + R"(","message":{"text":)" + jsonString(message(finding)) + "}}";
}

std::string invocation(std::span<const base::Finding> findings) {
    std::string notifications;
    bool failed = false;
    for (const auto& finding : findings) {
        if (!finding.file.empty()) continue;
        notifications += (notifications.empty() ? "\n" : ",\n") + notification(finding);
        // Only an error that names no file makes the run unsuccessful; errors found in files are
        // results of a run that did its work.
        failed = failed || finding.severity == base::Severity::error;
    }
    return R"("invocations":[{"executionSuccessful":)" + std::string(failed ? "false" : "true") +
           R"(,"toolExecutionNotifications":[)" + notifications + "]}]";
}

std::string sarifLog(std::span<const base::Finding> findings, std::string_view toolVersion) {
    const auto rules = rulesOf(findings);
    std::string out = R"({"$schema":"https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/)"
                      R"(sarif-schema-2.1.0.json","version":"2.1.0","runs":[)"
                      R"({"tool":{"driver":{"name":"hshtab","version":)" + jsonString(toolVersion) +
                      R"(,"informationUri":)" + jsonString(HSHTAB_INFORMATION_URI) + R"(,"rules":[)";
    for (std::size_t i = 0; i < rules.size(); ++i) out += std::string(i ? ",\n" : "\n") + rule(rules[i].kind());
    // Closes the rules array, the driver and the tool, in that order; the invocations and results
    // are members of the run beside them.
    out += "]}}," + invocation(findings) + R"(,"results":[)";
    // The first result follows a bare newline and the later ones a comma, so that no comma trails;
    // without results the array stays "[]".
    const char* separator = "\n";
    for (const auto& finding : findings) {
        if (finding.file.empty()) continue;
        // The search always succeeds, because rulesOf skipped the same findings as the test above
        // and kept the code of every other one.
        const auto index = std::size_t(std::find(rules.begin(), rules.end(), finding.code) - rules.begin());
        out += separator + result(finding, index);
        separator = ",\n";
    }
    return out + "]}]}\n";
}

}  // namespace hshtab::tool
