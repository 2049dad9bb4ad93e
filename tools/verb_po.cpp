// `hshtab po template|export|import`: PO files for translators' tools and gettext's, made
// from sources and turned back into sources (interchange/).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "interchange/po_export.h"
#include "interchange/po_import.h"
#include "tools/command.h"
#include "tools/input_file.h"
#include "tools/output_file.h"

namespace hshtab::tool {
namespace {

// The words of a po verb: options with their values, and the files in order.
struct Words {
    std::vector<const char*> files;
    std::string project;
    std::optional<int> codePage;
    std::optional<int> baseCodePage;
    bool useFuzzy = false;
    interchange::Untranslated untranslated = interchange::Untranslated::base;
};

std::optional<int> codePageNumber(const char* option, const char* word) {
    char* end = nullptr;
    const long number = std::strtol(word, &end, 10);
    if (*word == '\0' || *end != '\0' || number <= 0 || number > 65535) {
        fail(std::string(option) + " takes a code page number such as 1250, or 65001 for UTF-8, not '" + word + "'");
        return std::nullopt;
    }
    return int(number);
}

// Reads the words after the subcommand; `allowed` lists the options it takes.
std::optional<Words> readWords(Arguments arguments, std::string_view allowed, std::size_t files) {
    Words words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        if (word.size() < 3 || word.substr(0, 2) != "--") {
            words.files.push_back(arguments[i]);
            continue;
        }
        if (allowed.find(std::string(word) + " ") == std::string_view::npos) {
            fail("po: unknown option " + std::string(word) + "; see hshtab po --help");
            return std::nullopt;
        }
        if (word == "--use-fuzzy") {
            words.useFuzzy = true;
            continue;
        }
        if (i + 1 == arguments.size()) {
            fail("po: " + std::string(word) + " needs a value");
            return std::nullopt;
        }
        const char* value = arguments[++i];
        if (word == "--project") {
            words.project = value;
        } else if (word == "--untranslated") {
            if (std::string_view(value) != "base" && std::string_view(value) != "omit") {
                fail("po: --untranslated takes base or omit, not '" + std::string(value) + "'");
                return std::nullopt;
            }
            words.untranslated = std::string_view(value) == "omit" ? interchange::Untranslated::omit
                                                                   : interchange::Untranslated::base;
        } else {
            auto& target = word == "--codepage" ? words.codePage : words.baseCodePage;
            target = codePageNumber(arguments[i - 1], value);
            if (!target) return std::nullopt;
        }
    }
    if (words.files.size() != files) return std::nullopt;
    for (std::size_t i = 0; i + 1 < words.files.size(); ++i) {
        if (replacesItsInput(words.files[i], words.files.back())) return std::nullopt;
    }
    return words;
}

// The bytes of an input file, or nothing once stderr has said why it cannot be read.
struct Input {
    explicit Input(const char* path) : file(path) {}
    interchange::InputText text(const char* path) const {
        const auto bytes = file.bytes();
        return {path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}};
    }
    InputFile file;
};

int finish(const std::optional<std::string>& text, const char* output) {
    if (!text) return kFailure;
    return writeOutputFile(output, *text) ? kSuccess : kFailure;
}

int runTemplate(const Words& words) {
    if (holdsOtherThan(words.files[1], "OUTPUT", FileKind::po)) return kUsage;
    const Input base(words.files[0]);
    if (!base.file.isReadable()) return kFailure;
    return finish(interchange::makeTemplate({base.text(words.files[0]), words.project, words.baseCodePage}, diagnostics()),
                  words.files[1]);
}

int runExport(const Words& words) {
    if (holdsOtherThan(words.files[2], "OUTPUT", FileKind::po)) return kUsage;
    const Input base(words.files[0]);
    const Input translation(words.files[1]);
    if (!base.file.isReadable() || !translation.file.isReadable()) return kFailure;
    return finish(interchange::exportTranslation({base.text(words.files[0]), translation.text(words.files[1]),
                                                  words.codePage, words.baseCodePage},
                                                 diagnostics()),
                  words.files[2]);
}

int runImport(const Words& words) {
    const char* output = words.files[1];
    if (holdsOtherThan(output, "OUTPUT", FileKind::source)) return kUsage;
    const Input po(words.files[0]);
    if (!po.file.isReadable()) return kFailure;
    const auto source = interchange::importTranslation(
        {po.text(words.files[0]), words.codePage, words.useFuzzy, words.untranslated}, diagnostics());
    if (!source || !writeOutputFile(output, source->text)) {
        if (!source) fail(std::string("no source written; ") + (std::string_view(output) == "-" ? "stdout" : output) +
                          " is left as it was");
        return kFailure;
    }
    if (std::string_view(output) != "-")
        std::printf("%s: %zu translated, %zu untranslated, %zu skipped; written to %s in code page %d\n", words.files[0],
                    source->translated, source->untranslated, source->skipped, output, source->codePage);
    return kSuccess;
}

int runPo(Arguments arguments) {
    const std::string_view command = arguments[0];
    const Arguments rest = arguments.subspan(1);
    struct Subcommand {
        std::string_view name;
        std::string_view options;
        std::size_t files;
        int (*run)(const Words&);
        std::string_view synopsis;
    };
    static const Subcommand kSubcommands[] = {
        {"template", "--project --base-codepage ", 2, runTemplate, "po template [--project NAME] BASE OUTPUT"},
        {"export", "--codepage --base-codepage ", 3, runExport, "po export [--codepage N] BASE TRANSLATION OUTPUT"},
        {"import", "--codepage --use-fuzzy --untranslated ", 2, runImport,
         "po import [--codepage N] [--use-fuzzy] [--untranslated base|omit] PO OUTPUT"},
    };
    for (const auto& subcommand : kSubcommands) {
        if (subcommand.name != command) continue;
        const auto words = readWords(rest, subcommand.options, subcommand.files);
        if (!words) {
            fail("usage: hshtab " + std::string(subcommand.synopsis));
            return kUsage;
        }
        return subcommand.run(*words);
    }
    fail("po: unknown subcommand '" + std::string(command) + "'; it is template, export or import");
    return kUsage;
}

}  // namespace

extern const Verb kPoVerb{
    "po", "po template|export|import ...",
    "PO files for translators' tools (Poedit, Weblate, ...) and gettext's (msgmerge, msginit,\n"
    "msgfmt), made from sources and turned back into sources. PO files are UTF-8; sources\n"
    "are in the Windows ANSI code page of their language.\n"
    "\n"
    "hshtab po template [--project NAME] [--base-codepage N] BASE OUTPUT\n"
    "  The POT file of BASE: a message per stored key, in the order of BASE, with msgctxt the\n"
    "  key, msgid the text, an empty msgstr, a reference BASE:LINE, and the flag c-format\n"
    "  where the text is a printf format (no-c-format where BASE's header line\n"
    "  hshtab: no-c-format KEY... names the key). LS_USPRIMARYLANGUAGE is left out: on import\n"
    "  it comes from the header's Language. NAME (default: BASE's file name) is Project-Id-Version.\n"
    "\n"
    "hshtab po export [--codepage N] [--base-codepage N] BASE TRANSLATION OUTPUT\n"
    "  The PO file of an existing translation: the template's messages with msgstr the\n"
    "  translation's text in UTF-8 (empty where it lacks a key), its keys that BASE lacks as\n"
    "  obsolete #~ messages, Language from its LS_USPRIMARYLANGUAGE, and header fields\n"
    "  X-Hshtab-Primary-Language, X-Hshtab-Line-Breaks and X-Hshtab-Code-Page that let import\n"
    "  give the source back byte for byte. A text that fails the checks of check --against\n"
    "  (a %s for a %d) is a warning and exported as fuzzy. A source in UTF-8 whose code page\n"
    "  is another is an error (template too): convert it, or declare hshtab: code-page 65001.\n"
    "\n"
    "hshtab po import [--codepage N] [--use-fuzzy] [--untranslated base|omit] PO OUTPUT\n"
    "  The source of PO's language, in the order of PO, LS_USPRIMARYLANGUAGE first. An\n"
    "  untranslated message gets its msgid, the base text (--untranslated omit leaves it out);\n"
    "  fuzzy ones count as untranslated unless --use-fuzzy. Obsolete messages are ignored;\n"
    "  plural ones and those without msgctxt are warnings and skipped. Errors, at PO:LINE: a\n"
    "  text holding \"$$\", a key a source cannot hold, a character the code page cannot hold\n"
    "  (named as U+XXXX), a failed check of the translation against its msgid (no format check\n"
    "  for a message flagged no-c-format, or whose key a hshtab: no-c-format line among the\n"
    "  header's comments names). A text ending in a line break is a warning; the break is\n"
    "  dropped. A summary goes to stdout.\n"
    "\n"
    "The code page is N of --codepage (65001 writes UTF-8), else the header's\n"
    "X-Hshtab-Code-Page, else that of a line hshtab: code-page N before the source's first\n"
    "entry (among the PO header's comments on import), else the ANSI code page of the language: 1250 to 1258, 874, 932, 936,\n"
    "949, 950. Where a language has none (Chinese, Serbian and Croatian share one identifier),\n"
    "--codepage must name it. BASE without LS_USPRIMARYLANGUAGE is read as code page 1252.\n"
    "Nothing is ever replaced by a question mark: what does not convert is an error.\n"
    "OUTPUT is written complete or not at all; - is stdout.\n"
    "\n"
    "OUTPUT is never a file of another kind: template and export replace only a PO file,\n"
    "import only a source (or an empty file).\n"
    "\n"
    "Exit status: 0 when OUTPUT was written (warnings allowed), 1 on errors, 2 wrong usage or\n"
    "an OUTPUT of another kind.",
    runPo, 3, SIZE_MAX};

}  // namespace hshtab::tool
