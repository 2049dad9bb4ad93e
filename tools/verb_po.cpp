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
#include "platform/code_page.h"
#include "tools/command.h"
#include "tools/file_kind.h"
#include "tools/input_file.h"
#include "tools/misplaced_file.h"
#include "tools/output_file.h"

namespace hshtab::tool {
namespace {

// The words of a po verb: options with their values, and the files in order.
struct Words {
    // The operands as typed. The subverbs read them by position, inputs first and OUTPUT last, so
    // the operand counts in kPoSubverbs must agree with the indexes used in the run functions.
    std::vector<const char*> files;
    std::string project;
    // Empty means that the option was not given, which is passed on as it is; no default number is
    // put in here.
    std::optional<int> codePage;
    std::optional<int> baseCodePage;
    bool useFuzzy = false;
    bool quiet = false;
    interchange::Untranslated untranslated = interchange::Untranslated::base;
};

// A code page this system cannot convert is a mistake of the command line, found before any
// file is read. The parser has checked that it is a number.
std::string refusesCodePage(std::string_view value) {
    // A string_view need not end in a NUL, which atoi relies on, hence the copy into a string.
    // atoi reports no errors either, so this leans on the parser's earlier check.
    const int codePage = std::atoi(std::string(value).c_str());
    // The converter is built only to learn from its status whether the system knows the code page;
    // nothing is converted with it.
    const platform::CodePageConverter converter(codePage, platform::CodePageConverter::Direction::toUtf8);
    // An empty answer accepts the value; any other text is the reason for refusing it.
    if (converter.status().isOk()) return {};
    return "this system cannot convert code page " + std::string(value) + " (65001 is UTF-8)";
}

// Absence stays apart from every number, so the interchange code can tell "not given" from a
// choice. The narrowing to int loses nothing: both code page options are bounded to 1 to 65535.
std::optional<int> codePage(const Invocation& call, const char* name) {
    const auto number = call.arguments.number(name);
    return number ? std::optional<int>(int(*number)) : std::nullopt;
}

// The words of a subverb, or nothing once the wrong usage has been named.
std::optional<Words> readWords(const Invocation& call) {
    // One reader serves all three subverbs and asks for every option by name, whichever subverb
    // runs. A field whose option was not given keeps the default set in Words.
    Words words;
    words.files = call.operands();
    if (const char* project = call.arguments.value("project")) words.project = project;
    words.useFuzzy = call.arguments.has("use-fuzzy");
    words.quiet = call.arguments.has("quiet");
    // Only "omit" changes the outcome; without the option the default from Words stands.
    if (const char* value = call.arguments.value("untranslated"))
        words.untranslated = std::string_view(value) == "omit" ? interchange::Untranslated::omit
                                                               : interchange::Untranslated::base;
    // Kept apart because export reads two sources that may differ in code page: this one is for
    // the translation (on import, for the source written), the next for BASE.
    words.codePage = codePage(call, "codepage");
    words.baseCodePage = codePage(call, "base-codepage");
    // Compares each input with the last file, OUTPUT. For export, i = 0 tests BASE and i = 1 tests
    // TRANSLATION. Writing i + 1 < size() rather than i < size() - 1 keeps an empty list from
    // wrapping around to a huge unsigned bound.
    for (std::size_t i = 0; i + 1 < words.files.size(); ++i) {
        // The first clash ends the reading, and runSubverb turns the missing words into kUsage
        // before an input is opened.
        if (replacesItsInput(words.files[i], words.files.back(), call.diagnostics)) return std::nullopt;
    }
    return words;
}

// The bytes of an input file, or nothing once stderr has said why it cannot be read.
struct Input {
    // The sink goes to the file so that a failed read is reported there. Callers therefore test
    // isReadable() and return kFailure without a message of their own.
    Input(const char* path, base::FindingSink& sink) : file(path, sink) {}
    // The path is passed in again because Input keeps only the file; it travels with the bytes as
    // their name. The length is given explicitly, so a NUL byte inside the file does not cut the
    // text short.
    interchange::InputText text(const char* path) const {
        const auto bytes = file.bytes();
        return {path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}};
    }
    InputFile file;
};

// A table where a source or a PO file is read: its bytes read as text give only riddles
// ("stray character", "NUL byte ends the source").
bool isTable(const Input& input, const char* role, const char* path, bool wantsPo, base::FindingSink& sink) {
    // An unreadable file is answered with false, the same as a proper text, so callers must test
    // isReadable() first to tell the two apart.
    if (!input.file.isReadable() || kindOfText(input.text(path).text) != FileKind::table) return false;
    // wantsPo changes only the wording: import passes true, template and export false.
    fail(sink, std::string(role) + " " + path + " is a string table, not " + (wantsPo ? "a PO file" : "a text source") +
                   "; hshtab dump " + path + " gives its source, and nothing is written");
    return true;
}

// The common end of template and export. A missing text is a failure whose reasons went to the
// sink while the text was being made, so nothing is added here. An empty text is not a missing one
// and would still be written.
int finish(const std::optional<std::string>& text, const char* output, base::FindingSink& sink) {
    if (!text) return kFailure;
    return writeOutputFile(output, *text, sink) ? kSuccess : kFailure;
}

// Expects BASE in files[0] and OUTPUT in files[1]. Mistakes of the command line give kUsage, a
// file that cannot be read or turned into a template gives kFailure.
int runTemplate(const Words& words, base::FindingSink& sink) {
    // OUTPUT is judged before BASE, and a refusal there ends the run. Tables pass the check of
    // BASE on purpose of the mask: they are refused further down by isTable, whose message names
    // the dump command that helps.
    if (holdsOtherThan(words.files[1], "OUTPUT", FileKind::po, sink) ||
        isMisplaced(words.files[0], "BASE", kTakesSource | kTakesTable, sink))
        return kUsage;
    const Input base(words.files[0], sink);
    // Has to come before isTable, which says false for a file that could not be read.
    if (!base.file.isReadable()) return kFailure;
    if (isTable(base, "BASE", words.files[0], false, sink)) return kUsage;
    return finish(interchange::makeTemplate({base.text(words.files[0]), words.project, words.baseCodePage}, sink),
                  words.files[1], sink);
}

// Expects BASE, TRANSLATION and OUTPUT in this order. It follows the steps of runTemplate, but
// with two inputs it tries to report on both in one run.
int runExport(const Words& words, base::FindingSink& sink) {
    if (holdsOtherThan(words.files[2], "OUTPUT", FileKind::po, sink)) return kUsage;
    bool misplaced = false;
    // The call stands left of the || so that it runs for both files. With misplaced first, a
    // misplaced BASE would short-circuit the test of TRANSLATION, and the user would learn of the
    // second mistake only on the next run.
    for (const auto& [path, role] : {std::pair{words.files[0], "BASE"}, std::pair{words.files[1], "TRANSLATION"}})
        misplaced = isMisplaced(path, role, kTakesSource | kTakesTable, sink) || misplaced;
    if (misplaced) return kUsage;
    // Both files are opened before either is tested, so two unreadable files are both reported in
    // one run.
    const Input base(words.files[0], sink);
    const Input translation(words.files[1], sink);
    if (!base.file.isReadable() || !translation.file.isReadable()) return kFailure;
    // Unlike the loop above, this stops at the first table: if both inputs are tables, only BASE
    // is named.
    if (isTable(base, "BASE", words.files[0], false, sink) ||
        isTable(translation, "TRANSLATION", words.files[1], false, sink))
        return kUsage;
    // The order of the code pages is translation first, then BASE, the reverse of the two texts
    // before them. Both are optional ints, so a swap would compile without complaint.
    return finish(interchange::exportTranslation({base.text(words.files[0]), translation.text(words.files[1]),
                                                  words.codePage, words.baseCodePage},
                                                 sink),
                  words.files[2], sink);
}

// Expects PO in files[0] and OUTPUT in files[1]. The new source is made completely in memory and
// checked against what OUTPUT holds now; only then is the file written, so each earlier return
// leaves OUTPUT untouched.
int runImport(const Words& words, base::FindingSink& sink) {
    const char* output = words.files[1];
    // This needs only the kind of OUTPUT, so it comes before PO is opened. The check of its
    // language has to wait until the imported text exists.
    if (holdsOtherThan(output, "OUTPUT", FileKind::source, sink)) return kUsage;
    const Input po(words.files[0], sink);
    if (!po.file.isReadable()) return kFailure;
    // The table test goes first so that a table gets the message naming hshtab dump; other wrong
    // kinds fall to isMisplaced. As both follow the readability test, an unreadable PO ends in
    // kFailure, not kUsage.
    if (isTable(po, "PO", words.files[0], true, sink) || isMisplaced(words.files[0], "PO", kTakesPo, sink)) return kUsage;
    auto source = interchange::importTranslation(
        {po.text(words.files[0]), words.codePage, words.useFuzzy, words.untranslated}, sink);
    // A PO file of other tools (msgunfmt's, a program's own) names no key: importing it would
    // replace a translation with a source that holds none of its messages.
    if (source && source->skipped > 0 && source->translated + source->untranslated == 0) {
        // With 12 messages skipped and none translated or untranslated this is an error. A single
        // untranslated message beside the 12 lets the import go on, and so does a PO file with no
        // messages at all, where skipped is 0.
        fail(sink, std::string(words.files[0]) + ": none of its " + std::to_string(source->skipped) +
                       " messages has a place in a source (each needs its key as msgctxt, as po export writes it)");
        // Dropping the result sends this case down the same path as a failed import: the language
        // check is passed over, and the block below adds that OUTPUT is left as it was.
        source.reset();
    }
    // An import over a source of another language (the base, another translation) would
    // lose that language's texts.
    if (source && holdsOtherLanguage(output, source->text, "the import", sink)) return kUsage;
    // The || keeps a missing source from being dereferenced: the write is tried only when there is
    // a text.
    if (!source || !writeOutputFile(output, source->text, sink)) {
        // Said only when there was no source to write. When the write itself failed,
        // writeOutputFile had the sink to explain it.
        if (!source) fail(sink, std::string("no source written; ") + (std::string_view(output) == "-" ? "stdout" : output) +
                          " is left as it was");
        return kFailure;
    }
    // With "-" the source itself has gone to stdout, and a summary would end up inside it. The
    // code page printed is the one the import settled on, which need not have been given as an
    // option.
    if (std::string_view(output) != "-" && !words.quiet)
        std::printf("%s: %zu translated, %zu untranslated, %zu skipped; written to %s in code page %d\n", words.files[0],
                    source->translated, source->untranslated, source->skipped, output, source->codePage);
    return kSuccess;
}

// A Verb holds a plain function taking an Invocation, while the run functions take the words
// already read. Passing run as a template argument gives each subverb its own such function
// without repeating the reading step.
template <int (*run)(const Words&, base::FindingSink&)>
int runSubverb(const Invocation& call) {
    const auto words = readWords(call);
    return words ? run(*words, call.diagnostics) : kUsage;
}

const Option kProjectOption{"project", 0, "NAME", "the Project-Id-Version (default: BASE's file name)"};
// Used by export, where it tells how to read TRANSLATION. Import declares its own option of the
// same name, because there it decides how the result is written.
const Option kCodePageOption{.name = "codepage", .value = "N", .help = "the code page of the translation's source (65001: UTF-8)",
                             .least = 1, .most = 65535, .refuses = refusesCodePage};
const Option kBaseCodePageOption{.name = "base-codepage", .value = "N", .help = "the code page of BASE (default: of its language)",
                                 .least = 1, .most = 65535, .refuses = refusesCodePage};

const Option kTemplateOptions[] = {kProjectOption, kBaseCodePageOption};
const Option kExportOptions[] = {kCodePageOption, kBaseCodePageOption};
// The choices offered for untranslated must stay in step with readWords, which knows only "omit"
// and takes anything else as base: a third choice added here alone would silently act as base.
const Option kImportOptions[] = {
    {.name = "codepage", .value = "N", .help = "the code page of the source written (65001: UTF-8)", .least = 1,
     .most = 65535, .refuses = refusesCodePage},
    {"use-fuzzy", 0, {}, "take fuzzy translations as translated"},
    {"untranslated", 0, "base|omit", "an untranslated message gets the base text, or is left out", false,
     Completes::choices, "base omit"},
    {"quiet", 0, {}, "no summary on stdout (for a build whose review of OUTPUT prints its own)"},
};

// Each entry ties a usage line to its options, its runner and its operand counts. A changed count
// needs a matching change in the runner, which indexes words.files without testing its size.
const Verb kPoSubverbs[] = {
    {"template", "template [--project NAME] [--base-codepage N] BASE OUTPUT",
     "The POT file of BASE: a message per stored key, in the order of BASE, with msgctxt the\n"
     "key, msgid the text, an empty msgstr, a reference BASE:LINE, and the flag c-format\n"
     "where the text is a printf format (no-c-format where BASE's header line\n"
     "hshtab: no-c-format KEY... names the key). LS_USPRIMARYLANGUAGE is left out: on import\n"
     "it comes from the header's Language. NAME (default: BASE's file name) is Project-Id-Version.",
     kTemplateOptions, runSubverb<runTemplate>, 2, 2, "txt hsh pot"},
    {"export", "export [--codepage N] [--base-codepage N] BASE TRANSLATION OUTPUT",
     "The PO file of an existing translation: the template's messages with msgstr the\n"
     "translation's text in UTF-8 (empty where it lacks a key), its keys that BASE lacks as\n"
     "obsolete #~ messages, Language from its LS_USPRIMARYLANGUAGE, and header fields\n"
     "X-Hshtab-Primary-Language, X-Hshtab-Line-Breaks and X-Hshtab-Code-Page that let import\n"
     "give the source back byte for byte, and Plural-Forms: the translation's own rule (its\n"
     "hshtab: plural-forms line, a table's LS_PLURALFORMS), else its language's, with every form\n"
     "of it. A text that fails the checks of check --against\n"
     "(a %s for a %d) is a warning and exported as fuzzy. A source in UTF-8 whose code page\n"
     "is another is an error (template too): convert it, or declare hshtab: code-page 65001.",
     kExportOptions, runSubverb<runExport>, 3, 3, "txt hsh po"},
    {"import", "import [--codepage N] [--use-fuzzy] [--untranslated base|omit] [--quiet] PO OUTPUT",
     "The source of PO's language, in the order of PO, LS_USPRIMARYLANGUAGE first. An\n"
     "untranslated message gets its msgid, the base text (--untranslated omit leaves it out);\n"
     "fuzzy ones count as untranslated unless --use-fuzzy. Obsolete messages are ignored;\n"
     "plural ones and those without msgctxt are warnings and skipped (a PO file of which all\n"
     "are skipped is an error: it names no key). Errors, at PO:LINE: a\n"
     "text holding \"$$\", a key a source cannot hold, a character the code page cannot hold\n"
     "(named as U+XXXX), a failed check of the translation against its msgid (no format check\n"
     "for a message flagged no-c-format, or whose key a hshtab: no-c-format line among the\n"
     "header's comments names), a Plural-Forms that does not read or that msgfmt -c refuses,\n"
     "a msgstr[N] doubled or left out, a translated plural message with another number of\n"
     "forms than nplurals; each error of one form names it (msgstr[2]), and a form the rule\n"
     "picks for one count only may leave the count out. The header's Plural-Forms becomes the\n"
     "source's line hshtab: plural-forms ... unless it is the language's own rule. A text\n"
     "ending in a line break is a warning; the break is dropped. A summary goes to stdout (not\n"
     "with --quiet); its counts are of texts, not of the table's own entries (keys starting\n"
     "with LS_).",
     kImportOptions, runSubverb<runImport>, 2, 2, "po txt", true},
};

}  // namespace

extern const Verb kPoVerb{
    "po", "po template|export|import ...",
    "PO files for translators' tools (Poedit, Weblate, ...) and gettext's (msgmerge, msginit,\n"
    "msgfmt), made from sources and turned back into sources. PO files are UTF-8; sources\n"
    "are in the Windows ANSI code page of their language.\n"
    "\n"
    "The code page is N of --codepage (65001 writes UTF-8), else the header's\n"
    "X-Hshtab-Code-Page, else that of a line hshtab: code-page N before the source's first\n"
    "entry (among the PO header's comments on import), on import the Windows code page of the\n"
    "PO's charset where it names one (Big5 950, GB2312 936, windows-1250 ...; not UTF-8),\n"
    "else the ANSI code page of the language: 1250 to 1258, 874, 932, 936,\n"
    "949, 950, or 65001 for a language Windows writes in Unicode only (Hindi, Tamil, Armenian,\n"
    "...). Chinese, and Serbian with Croatian, share one identifier across two code pages:\n"
    "--codepage must name it. BASE without LS_USPRIMARYLANGUAGE is read as code page 1252.\n"
    "Import writes hshtab: code-page N into the source where N is not its language's, so that\n"
    "build carries it into the table (LS_CODEPAGE).\n"
    "Nothing is ever replaced by a question mark: what does not convert is an error.\n"
    "OUTPUT is written complete or not at all; - is stdout.\n"
    "\n"
    "OUTPUT is never a file of another kind: template and export replace only a PO file,\n"
    "import only a source of PO's language (or an empty file; a source without\n"
    "LS_USPRIMARYLANGUAGE is English, 0x09). Nor is it a file read, a read-only file, a\n"
    "device or a FIFO; a symbolic link stays and leads to the new file.\n"
    "\n"
    "Exit status: 0 when OUTPUT was written (warnings allowed), 1 on errors (a read-only\n"
    "OUTPUT too), 2 wrong usage or an OUTPUT of another kind or language.",
    {}, nullptr, 0, 0, {}, false, kPoSubverbs};

}  // namespace hshtab::tool
