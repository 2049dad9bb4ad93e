// `hshtab extract [--keyword NAME:ARG]... [--base BASE [--unused]] FILE...`: the keys a
// program's resource scripts and C/C++ sources use, and with a base the ones it lacks.
#include <cstdint>
#include <cstdio>
#include <cstring>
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

namespace hshtab::tool {
namespace {

struct Options {
    std::vector<extract::Keyword> keywords{extract::kDefaultKeyword};
    const char* base = nullptr;
    bool unused = false;
    std::vector<const char*> files;
};

// The options, or nothing once the wrong usage has been named.
std::optional<Options> parseOptions(Arguments arguments) {
    Options options;
    bool filesOnly = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view word = arguments[i];
        // "--keyword=TR:1" as xgettext spells it, or "--keyword TR:1".
        const char* value = nullptr;
        if (const auto equals = word.find('='); word.starts_with("--") && equals != std::string_view::npos) {
            value = arguments[i] + equals + 1;
            word = word.substr(0, equals);
        }
        const bool takesValue = word == "--keyword" || word == "--base";
        if (filesOnly || word == "-" || !word.starts_with("-")) {
            options.files.push_back(arguments[i]);
        } else if (word == "--") {
            filesOnly = true;
        } else if (word == "--unused" && !value) {
            options.unused = true;
        } else if (takesValue && !value && i + 1 == arguments.size()) {
            fail(std::string(word) + " needs a value");
            return std::nullopt;
        } else if (word == "--keyword") {
            if (!value) value = arguments[++i];
            const auto keyword = extract::parseKeyword(value);
            if (!keyword) {
                fail(std::string("--keyword '") + value + "' is not NAME:ARG (a function name and an argument from 1)");
                return std::nullopt;
            }
            options.keywords.push_back(*keyword);
        } else if (word == "--base") {
            options.base = value ? value : arguments[++i];
        } else {
            fail("unknown option '" + std::string(word) + "'; see hshtab extract --help");
            return std::nullopt;
        }
    }
    if (options.unused && !options.base) {
        fail("--unused needs --base BASE");
        return std::nullopt;
    }
    if (options.files.empty()) {
        fail("usage: hshtab extract [--keyword NAME:ARG]... [--base BASE [--unused]] FILE...");
        return std::nullopt;
    }
    return options;
}

bool isResourceScript(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string extension(path.substr(dot + 1));
    for (char& c : extension) c = char(c | 0x20);
    return extension == "rc" || extension == "rc2" || extension == "dlg";
}

void readFile(const char* path, const Options& options, extract::KeyIndex& index) {
    const InputFile input(path);
    if (!input.isReadable()) return;
    const extract::ScriptText script(input.bytes());
    auto& uses = index.file(path);
    if (isResourceScript(path))
        extract::readResourceScript(script.text(), path, uses, diagnostics());
    else
        extract::readCSource(script.text(), path, options.keywords, uses, diagnostics());
}

// The base, or nothing once stderr has said why it cannot be read.
std::optional<catalog::Catalog> readBase(const char* path) { return readCatalogFile(path, diagnostics()); }

bool printKeys(const extract::KeyIndex& index) {
    std::string out;
    for (const auto& use : index.sorted()) {
        out.append(use.key).push_back('\t');
        out.append(use.file).push_back(':');
        out.append(std::to_string(use.line)).push_back('\n');
    }
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0;
}

int runExtract(Arguments arguments) {
    const auto options = parseOptions(arguments);
    if (!options) return kUsage;
    extract::KeyIndex index;
    for (const char* path : options->files) readFile(path, *options, index);
    if (options->base) {
        if (const auto base = readBase(options->base))
            extract::compareWithBase(index, *base, options->unused, diagnostics());
    }
    if (!printKeys(index)) {
        fail("cannot write the keys to stdout");
        return kFailure;
    }
    return diagnostics().counts().errors() == 0 ? kSuccess : kFailure;
}

}  // namespace

extern const Verb kExtractVerb{
    "extract", "extract [--keyword NAME:ARG]... [--base BASE [--unused]] FILE...",
    "Finds the keys a program uses and prints each once, as KEY, a tab and the FILE:LINE of\n"
    "its first use, sorted by key (for `sort` and `join`).\n"
    "\n"
    "Files may be 8-bit, UTF-8, or UTF-16LE with its byte-order mark (as Visual Studio saves\n"
    "them). A FILE named *.rc, *.rc2 or *.dlg is read as a Win32 resource script: the CAPTION\n"
    "of every DIALOG and DIALOGEX and the text of each control statement (LTEXT, RTEXT,\n"
    "CTEXT, PUSHBUTTON, DEFPUSHBUTTON, GROUPBOX, CHECKBOX, AUTOCHECKBOX, STATE3, AUTO3STATE,\n"
    "RADIOBUTTON, AUTORADIOBUTTON, PUSHBOX, CONTROL), as translateDlgText translates them.\n"
    "Left out: empty texts, controls whose class name is contained in \"ComboBox|Edit|ListBox\",\n"
    "and resource names (ICON, SS_ICON, SS_BITMAP). Comments and preprocessor lines are\n"
    "skipped; macros are not expanded. A text that cannot be a key (it holds a space, for\n"
    "example) is a warning: "
    "translateDlgText shows it as it stands, untranslated.\n"
    "\n"
    "Any other FILE is read as C or C++: the string literal at argument ARG of each call of\n"
    "NAME, getString:2 and each --keyword NAME:ARG given (a wrapper such as TR:1), when the\n"
    "argument is nothing but string literals (joined, escapes decoded). Comments, character\n"
    "literals and raw strings are skipped.\n"
    "\n"
    "  --keyword NAME:ARG  also the literal at argument ARG (from 1) of each call of NAME\n"
    "  --base BASE         a source or table: each key used that BASE does not store is an\n"
    "                      error at the first line that uses it\n"
    "  --unused            with --base: a note for each key of BASE that no FILE uses\n"
    "\n"
    "Exit status: 0 when nothing is wrong (warnings allowed), 1 when a key is missing from\n"
    "BASE, a file cannot be read, or a file holds an unterminated string or comment or an\n"
    "unbalanced BEGIN/END (an error at its line; the rest is still read), 2 wrong usage.",
    runExtract, 1, SIZE_MAX};

}  // namespace hshtab::tool
