// What the preview finds in a translated dialog, as catalog findings: the stable codes, the
// words, and the line each prints as, "MODULE: dialog 101 with de.hsh, control 1003 (Button):
// warning: "Použít změny" needs 143 px, has 96 px". Texts are UTF-8, as the dialog shows them.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "base/finding.h"
#include "preview/byte_reader.h"
#include "preview/resource_names.h"

namespace hshtab::preview {

inline constexpr base::FindingCode kTextDoesNotFit = "text-does-not-fit";
inline constexpr base::FindingCode kTextOverlaps = "text-overlaps-control";
inline constexpr base::FindingCode kKeyShown = "key-not-translated";
inline constexpr base::FindingCode kDialogFails = "dialog-not-created";
inline constexpr base::FindingCode kUndefinedByte = "byte-not-in-code-page";
inline constexpr base::FindingCode kNoGlyph = "no-glyph";

// Whether a text has the form keys of dialogs take, "IDS_FILE_OPEN": an ASCII capital, then
// capitals, digits and '_', with at least one '_'. Plain texts such as "OK", "Cancel",
// "&Help" or "Encoding:" do not.
bool hasKeyForm(std::string_view text);

// "dialog 101", "dialog IDD_SETTINGS" (named in the module), "dialog IDD_SETTINGS (101)"
// (named by the resource header).
std::string dialogLabel(const NameOrNumber& name, const ResourceNames& names = {});
// "control 1003 (Button)", "control IDC_REMEMBER (1003, Button)" (named by the resource
// header), and ", key IDS_REMEMBER" after either where the control's text comes from a key.
std::string controlLabel(long id, const std::string& className, const ResourceNames& names = {},
                         std::string_view key = {});

// "caption", and ", key IDS_TITLE" where the caption comes from a key.
std::string captionLabel(std::string_view key = {});

// `text` in double quotes, with CR, LF, tab, '"' and '\' escaped by a backslash.
std::string quotedText(std::string_view text);

// One finding of a dialog shown with a table: `where` is "dialog 101 with de.hsh" and
// `subject` what in it ("control 1003 (Button)", "caption"; empty for the dialog itself).
base::Finding previewFinding(const std::string& module, const std::string& where,
                                const std::string& subject, base::FindingCode code,
                                base::Severity severity, std::string text);

// "FILE: PLACE: severity: text": the place says where, so it comes before the severity.
std::string formatPreviewFinding(const base::Finding& finding);

// Prints each finding as one line in that form on a stream (stderr unless told otherwise).
class PreviewFindingPrinter final : public base::FindingSink {
public:
    explicit PreviewFindingPrinter(std::FILE* stream = stderr) : stream_(stream) {}

    void report(base::Finding finding) override;
    const base::FindingCounts& counts() const { return counts_; }

private:
    std::FILE* stream_;
    base::FindingCounts counts_;
};

}  // namespace hshtab::preview
