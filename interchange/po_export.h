// PO files from sources: the template (POT) of a base, and the PO file of an existing
// translation against its base. po_import.h turns PO files back into sources.
#pragma once

#include <optional>
#include <string>

#include "base/finding.h"
#include "interchange/source_text.h"

namespace hshtab::interchange {

// Header fields of the project's own, which carry what a source holds and PO has no field for.
inline constexpr char kPrimaryLanguageField[] = "X-Hshtab-Primary-Language";  // "0x05", as written
inline constexpr char kLineBreaksField[] = "X-Hshtab-Line-Breaks";            // "LF" or "CRLF"
inline constexpr char kCodePageField[] = "X-Hshtab-Code-Page";                // "1250"
inline constexpr char kPluralFormsField[] = "Plural-Forms";  // gettext's own: "nplurals=2; plural=(n != 1);"

struct TemplateRequest {
    InputText base;
    std::string project;              // Project-Id-Version; the base's file name without extension when empty
    std::optional<int> baseCodePage;  // else that of the base's language, else 1252
};

// The POT of the base: one message per stored key in the order of the base, the first of
// duplicates, the language entry left out: msgctxt the key, msgid the text, an empty msgstr,
// "#: BASE:LINE", and "#, c-format" where the text is a printf format ("#, no-c-format" for
// a key the base's header declares none). The text before the
// first entry becomes the header's comments. Nothing once an error was reported to `sink`.
std::optional<std::string> makeTemplate(const TemplateRequest& request, base::FindingSink& sink);

struct ExportRequest {
    InputText base;
    InputText translation;
    std::optional<int> codePage;      // of the translation; else that of its language
    std::optional<int> baseCodePage;  // as for the template
};

// The template's messages with msgstr the translation's texts (empty where it lacks a key),
// the translation's keys that the base lacks as obsolete messages, and a header with the
// language, line breaks, code page and the exact language entry of the translation. A text
// that fails the checks of a translation against its base is marked fuzzy, with a warning.
std::optional<std::string> exportTranslation(const ExportRequest& request, base::FindingSink& sink);

}  // namespace hshtab::interchange
