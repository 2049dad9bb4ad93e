// The command line of hshtab-preview; see preview_command.h.
#include "preview/preview_command.h"

namespace hshtab::preview {
namespace {

using cli::Completes;
using cli::Option;

// Holds the command line as constant data and hands it out. The option table is defined first
// because the program object below takes it in, and the one function at the end returns a
// reference to that single object, so each caller sees the same options and help. Nothing here
// parses words or acts on an option: the defaults, accepted forms and exit statuses exist in this
// code as help text alone, so a change in behaviour elsewhere needs its wording changed here too.
const Option kOptions[] = {
    {"out", 0, "DIR", "the folder of the pages and pictures (default: preview)", false, Completes::files},
    {"names", 0, "HEADER", "a resource header whose #define lines name the dialogs", true, Completes::files, "h"},
    {"language", 0, "LANGID", "only the dialogs of this language: 0x0407, 1031 or de-DE"},
    {"fonts", 0, "DIR", "a folder of fonts used first", false, Completes::files},
    {"help", 'h', {}, "print this help and exit"},
};

// Members are filled by position, so their order matters. Adjacent literals join into one string:
// a help line ends only where \n is written, and a stray comma would start the next member. The
// synopsis is written by hand and must follow kOptions, as with the "..." after --names, the one
// option whose row says true.
const cli::Program kProgram{
    "hshtab-preview",
    "[--out DIR] [--names HEADER]... [--language LANGID] [--fonts DIR] MODULE TABLE...",
    "show every dialog of a program translated with each string table",
    "Creates every dialog of MODULE (a program or DLL, whose resources are read from the file,\n"
    "or a compiled .res file) without running any of its code, translates it with each TABLE\n"
    "(.hsh; the first is the base the others are held against) as translateDlgText\n"
    "does, in the code page the program reads each table in, and writes DIR/index.html (DIR\n"
    "defaults to \"preview\") with a PNG picture of each dialog in each table, and\n"
    "DIR/findings.html with only the dialogs and tables that have findings. Each text that\n"
    "does not fit its control, runs into a neighbouring control, is still a key the table has\n"
    "no text for, or holds a byte its code page does not define is named on stderr:\n"
    "  MODULE: dialog 101 with TABLE, control 1003 (Button), key IDS_APPLY: warning: \"...\"\n"
    "  needs 143 px, has 96 px\n"
    "A control that breaks lines and does not show all of its text says what it shows.\n"
    "Classes the program would register itself are drawn as labelled placeholders.\n"
    "--names HEADER reads the #define lines of a resource header (resource.h), so that\n"
    "dialogs and controls the module holds by number are named: \"dialog IDD_SETTINGS (101)\",\n"
    "\"control IDC_APPLY (1003, Button)\".\n"
    "--language LANGID (0x0407, 1031 or de-DE) shows only the dialogs of that language (or,\n"
    "where a dialog is not in it, of the language without its country, as Windows finds them);\n"
    "without it, a module with dialogs in several languages shows each language as a row of its\n"
    "own, named by it: \"dialog 101 in de-DE\".\n"
    "Each table is drawn in the font a Windows of its language gives \"MS Shell Dlg\" (or a free\n"
    "font of close metrics); --fonts DIR adds the font files in DIR (copies of Windows' own,\n"
    "say), used first. A character no font of the dialog can draw is named (no-glyph).\n"
    "\n"
    "Every resource a dialog uses (its template, menu, icons and bitmaps) is read and checked\n"
    "before the system sees it: damage is named with the byte of MODULE where it lies, and the\n"
    "dialogs that can be shown still are.\n"
    "\n"
    "Exit status: 0 when every text fits, 1 when anything was found, 2 when the run failed\n"
    "(wrong usage, a file missing, unreadable or of another kind, a damaged module).",
    kOptions,
    2,
};

}  // namespace

// Code that runs before main in another source file cannot count on the object being built yet, as
// the language sets no order between files.
const cli::Program& previewProgram() { return kProgram; }

}  // namespace hshtab::preview
