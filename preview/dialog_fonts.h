// Which font a Windows of a table's language draws a dialog's font with, and the free font
// that stands in for it here; and a dialog template rewritten to name the face chosen.
//
// A template names "MS Shell Dlg" or "MS Shell Dlg 2", which each Windows resolves by its own
// language (Japanese to MS UI Gothic, Korean to Gulim, ...) and completes by font linking for
// the scripts that face lacks. A prefix of Wine holds one resolution for all its programs, and
// follows the locale of the run, so the preview names the face in the copy of the template it
// shows, table by table. Where the stand-in holds Latin as well as the language's own script,
// it also stands for the font linked to the Windows face; texts in other scripts are named by
// a finding of their own (no-glyph).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "preview/byte_reader.h"
#include "preview/dialog_template.h"

namespace hshtab::preview {

struct FaceRow {
    const char* languages;   // e.g. "ja", for the documentation
    const char* windows;     // what that Windows resolves "MS Shell Dlg" to
    const char* standIn;     // the free font used where the Windows one is not installed
    const char* package;     // the Debian package holding it
};

// The rows above for every language the preview knows, for the documentation and its check.
const std::vector<FaceRow>& faceRows();

// Whether a template's face is one Windows resolves by language ("MS Shell Dlg", "MS Shell
// Dlg 2", in any case).
bool isShellDialogFace(std::string_view face);

// The faces to try, in order, for a table of `primaryLanguage` whose texts are in `codePage`:
// the Windows one first (a team's own copy given by --fonts), then its stand-in. Every
// language has at least "Tahoma", which Wine resolves the shell faces to in Western Europe.
std::vector<std::string> shellFaceCandidates(int primaryLanguage, int codePage);

// A letter of the script of a language the rows name, 0 for the others: a face the template
// names that lacks it does not serve that language.
char32_t scriptSample(int primaryLanguage, int codePage);

// The free font that stands in for a face of Windows the table of rows names (MS UI Gothic,
// SimSun, Gulim, Mangal, ...), or "".
std::string standInFor(std::string_view windowsFace);

// A copy of a template whose font face is `face` (UTF-16 code units), the rest unchanged; the
// controls keep their alignment to 4 bytes. A template without a font is copied unchanged.
std::vector<std::uint8_t> withFontFace(Bytes bytes, const DialogTemplate& dialog, const std::u16string& face);

// Wine matches a dialog's font (asked for in DEFAULT_CHARSET, the run's own code page) only
// against faces that declare that code page, so the face a table resolves to would change
// with the locale of the run. A private copy of the face's file that declares every ANSI code
// page (the OS/2 table's code page ranges; the glyphs unchanged) is matched in every run. A
// TrueType file or collection is changed in place; false where it holds no OS/2 table that
// has code page ranges (version 0) or is damaged.
bool declareEveryCodePage(std::vector<std::uint8_t>& font);

}  // namespace hshtab::preview
