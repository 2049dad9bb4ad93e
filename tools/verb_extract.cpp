// `hshtab extract [--keyword NAME:ARG]... [--base BASE [--unused]] FILE...`: the keys a
// program's resource scripts and C/C++ sources use, and with a base the ones it lacks.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "extract/base_check.h"
#include "extract/c_reader.h"
#include "extract/key_uses.h"
#include "extract/rc_reader.h"
#include "extract/script_text.h"
#include "tools/catalog_file.h"
#include "tools/command.h"
#include "tools/input_file.h"
#include "tools/misplaced_file.h"

namespace hshtab::tool {
namespace {

// Collects the keys that program files use into one index, compares them with a base if one is
// given, and prints them sorted. The options are first turned into this struct, which the later
// steps only read. Each file is decoded and then goes to the resource script reader or the C
// reader, chosen by its extension, and both record into the shared index. The comparison and the
// printing need the finished index, so they come after the last file. Problems in the files travel
// through the diagnostics sink, whose error count decides the exit status at the end.
struct Options {
    std::vector<extract::Keyword> keywords{extract::kDefaultKeyword};
    const char* base = nullptr;
    bool unused = false;
    std::vector<const char*> files;
};

// The options, which the parser has checked.
Options parseOptions(const Invocation& call) {
    Options options;
    // The result is dereferenced untested, which relies on refusesKeyword having turned away the
    // values that parseKeyword cannot read. Values are added behind the default keyword and do not
    // replace it: one --keyword TR:1 makes a list of two.
    for (const char* value : call.arguments.values("keyword")) options.keywords.push_back(*extract::parseKeyword(value));
    options.base = call.arguments.value("base");
    options.unused = call.arguments.has("unused");
    options.files = call.operands();
    return options;
}

// Goes by the extension alone, in upper or lower case. A name without a dot is no resource script,
// so readFile hands it to the C reader.
bool isResourceScript(std::string_view path) {
    // The last dot of the whole path counts, folders included: "a.rc/main" yields "rc/main", which
    // matches nothing.
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string extension(path.substr(dot + 1));
    // Setting this bit turns ASCII capitals into small letters ('R', 0x52, becomes 'r', 0x72) and
    // leaves digits as they are, so "RC2" compares equal to "rc2".
    for (char& c : extension) c = char(c | 0x20);
    return extension == "rc" || extension == "rc2" || extension == "dlg";
}

// Returns no status: a file that cannot be read is passed over and the remaining files are still
// read, so the sink is the only way a problem here reaches the exit status.
void readFile(const char* path, const Options& options, extract::KeyIndex& index, base::FindingSink& sink) {
    const InputFile input(path, sink);
    if (!input.isReadable()) return;
    const extract::ScriptText script(input.bytes());
    if (!script.warning().empty())
        sink.report({path, 0, {}, base::Severity::warning, "suspect-encoding", script.warning()});
    auto& uses = index.file(path);
    // Only the C reader is given the keywords, so --keyword has no effect on resource scripts.
    if (isResourceScript(path))
        extract::readResourceScript(script.text(), path, uses, sink);
    else
        extract::readCSource(script.text(), path, options.keywords, uses, sink);
}

bool printKeys(const extract::KeyIndex& index) {
    std::string out;
    for (const auto& use : index.sorted()) {
        out.append(use.key).push_back('\t');
        out.append(use.file).push_back(':');
        out.append(std::to_string(use.line)).push_back('\n');
    }
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0;
}

// A base that is a program's source is most likely the arguments swapped; a FILE that is a
// source, a table or a PO file would name no key.
bool isMisplacedInput(const Options& options, base::FindingSink& sink) {
    bool misplaced = false;
    // Passing an error code selects the overload that returns false where the other would throw.
    // The code itself is not looked at: a BASE that cannot be examined goes on to the general test
    // below.
    std::error_code failed;
    if (options.base && isProgramSource(options.base) && std::filesystem::is_regular_file(options.base, failed)) {
        fail(sink, std::string("BASE ") + options.base + " is a program's source, not a text source or a string table; "
                   "the order is hshtab extract --base BASE FILE...");
        misplaced = true;
    } else if (options.base) {
        misplaced = isMisplaced(options.base, "BASE", kTakesSource | kTakesTable, sink);
    }
    // Files named like program sources need no further test. For the others isMisplaced is called
    // before misplaced is consulted, so each wrong FILE is named, not just the first.
    for (const char* path : options.files)
        if (!isProgramSource(path)) misplaced = isMisplaced(path, "FILE", kTakesProgram, sink) || misplaced;
    return misplaced;
}

int runExtract(const Invocation& call) {
    const auto options = parseOptions(call);
    if (isMisplacedInput(options, call.diagnostics)) return kUsage;
    extract::KeyIndex index;
    // All files go into the index before the comparison; otherwise a key used only in a later file
    // would be noted as unused.
    for (const char* path : options.files) readFile(path, options, index, call.diagnostics);
    if (options.base) {
        // If BASE cannot be read, the comparison is dropped but the keys found are still printed.
        if (const auto base = readCatalogFile(options.base, call.diagnostics))
            extract::compareWithBase(index, *base, options.unused, call.diagnostics);
    }
    if (!printKeys(index)) return kFailure;  // the command names the failed write as it ends
    // Takes in the errors of every step, from reading the files to the comparison, since all of
    // them report to the same diagnostics.
    return call.diagnostics.counts().errors() == 0 ? kSuccess : kFailure;
}

// Uses the same parseKeyword as parseOptions, so what is accepted here is what can be dereferenced
// there. An empty result accepts the value: "TR:1" and "plural:1,2" pass.
std::string refusesKeyword(std::string_view value) {
    if (extract::parseKeyword(value)) return {};
    return base::quoted(value) + " is not NAME:ARG or NAME:ARG,COUNT (a function name and arguments from 1)";
}

// parseOptions looks these names up. The keyword entry needs its refuses function, which stands
// between a malformed value and the untested dereference in parseOptions.
const Option kExtractOptions[] = {
    {.name = "keyword", .letter = 'k', .value = "NAME:ARG",
     .help = "also the literal at argument ARG (from 1) of each call of NAME", .repeats = true,
     .refuses = refusesKeyword},
    {"base", 0, "BASE", "a source or table; a key used that BASE lacks is an error", false,
     Completes::files, "txt hsh"},
    {.name = "unused", .help = "with --base: a note for each key of BASE that no FILE uses", .needs = "base"},
};

}  // namespace

// The lower limit of one operand means that there is at least one FILE to read; the extern gives
// the const object external linkage.
extern const Verb kExtractVerb{
    "extract", "extract [--keyword NAME:ARG]... [--base BASE [--unused]] FILE...",
    "Finds the keys a program uses and prints each once, as KEY, a tab and the FILE:LINE of\n"
    "its first use, sorted by key (for `sort` and `join`).\n"
    "\n"
    "Files may be 8-bit, UTF-8, or UTF-16 in either byte order, with its byte-order mark (as\n"
    "Visual Studio saves them) or without; a file with NUL bytes that is not UTF-16 is read as\n"
    "8-bit text, with a warning. A FILE named *.rc, *.rc2 or *.dlg is read as a Win32 resource script: the CAPTION\n"
    "of every DIALOG and DIALOGEX and the text of each control statement (LTEXT, RTEXT,\n"
    "CTEXT, PUSHBUTTON, DEFPUSHBUTTON, GROUPBOX, CHECKBOX, AUTOCHECKBOX, STATE3, AUTO3STATE,\n"
    "RADIOBUTTON, AUTORADIOBUTTON, PUSHBOX, CONTROL), as translateDlgText translates them.\n"
    "Left out: empty texts, controls whose class name is contained in \"ComboBox|Edit|ListBox\",\n"
    "and resource names (ICON, SS_ICON, SS_BITMAP). Comments and preprocessor lines are\n"
    "skipped; macros are not expanded in statements. #if and #elif are decided as C's\n"
    "preprocessor decides them, the script's own #defines replaced by their text. A text that cannot be a key (it holds a space, for\n"
    "example) is a warning: "
    "translateDlgText shows it as it stands, untranslated.\n"
    "\n"
    "Any other FILE is read as C or C++: the string literal at argument ARG of each call of\n"
    "NAME, getString:2 and each --keyword NAME:ARG given (a wrapper such as TR:1), when the\n"
    "argument is nothing but string literals (joined, escapes decoded). Comments, character\n"
    "literals and raw strings are skipped. NAME:ARG,COUNT (plural:1,2 for Table::plural) names\n"
    "the argument of a count too: with --base, each plural form the base's language needs\n"
    "(KEY[1], ...) must be stored as well.\n"
    "\n"
    "Exit status: 0 when nothing is wrong (warnings allowed), 1 when a key is missing from\n"
    "BASE, a file cannot be read, or a file holds an unterminated string or comment or an\n"
    "unbalanced BEGIN/END (an error at its line; the rest is still read), 2 wrong usage.",
    kExtractOptions, runExtract, 1, SIZE_MAX, "rc rc2 dlg c cc cpp cxx h hh hpp hxx", true};

}  // namespace hshtab::tool
