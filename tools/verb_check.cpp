// `hshtab check SOURCE|TABLE`: the diagnostics of a build without writing anything, or a
// walk of a whole table that names each damage and its place; with `--against BASE`, the
// review of translations against their base (review/translation_review.h).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "builder/table_builder.h"
#include "catalog/code_page_reading.h"
#include "catalog/table_check.h"
#include "interchange/source_encoding.h"
#include "review/translation_review.h"
#include "tools/catalog_file.h"
#include "tools/command.h"
#include "tools/input_file.h"
#include "tools/misplaced_file.h"

namespace hshtab::tool {
namespace {

// What a sound table says of its language and code page, and in which code page it is read.
std::string checkTableLanguage(const char* path, const InputFile& input, base::FindingSink& sink) {
    // A null table gives an empty string, so the caller's summary line then ends after the byte
    // count.
    const auto table = usableTable(path, input, sink);
    if (!table) return {};
    const auto catalog = catalog::readTable(*table, path, sink);
    // The same entries feed the warnings and the description below, so both speak of one reading
    // of the table.
    const auto entries = catalog::languageEntriesOf(catalog);
    catalog::checkLanguageEntries(entries, catalog.header(), path, sink);
    return interchange::describeCodePage(catalog.header(), entries);
}

// The exit status follows isSound() alone. What checkTableLanguage reports about the language or
// the code page goes to the sink and leaves a sound table at kSuccess. A damaged table returns
// before that step, so its language entries are never interpreted.
int checkTableFile(const char* path, const InputFile& input, base::FindingSink& sink) {
    const auto check = catalog::checkTable(input.bytes(), sink, path);
    if (!check.isSound()) {
        std::printf("%s: damaged table: %zu %s\n", path, check.damages, check.damages == 1 ? "fault" : "faults");
        return kFailure;
    }
    // The format string puts nothing between "bytes" and this text, so the description has to
    // bring its own separator, and an empty one leaves the line complete.
    const std::string codePage = checkTableLanguage(path, input, sink);
    std::printf("%s: sound table: %zu records in %zu bytes%s\n", path, check.records, input.bytes().size(),
                codePage.c_str());
    return kSuccess;
}

// Runs the two steps of a build, header and encoding first, then the entries, and writes no table.
// Unlike checkHeader in the build, it does not stop at an error in the header: the entries are
// still checked, so that one run names the findings of both steps.
int checkSourceFile(const char* path, const InputFile& input, base::FindingSink& sink) {
    const auto bytes = input.bytes();
    // A view, not a copy: it may be used only as long as the bytes of the input exist.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Both steps report through this one counter. A step given the plain sink would still show its
    // findings, but they would be absent from the summary and from the exit status.
    base::CountingSink counted(sink);
    const auto language = interchange::checkSourceEncoding(text, path, counted);
    // The entries that the header adds to the table are passed along, as runBuild passes them to
    // buildTable, so the check works on the same set of entries as the build.
    const auto check = builder::checkSource(text, path, counted, language.header.tableEntries());
    // An overflow ends the check here, so no summary line goes to stdout.
    if (check.overflow) return kFailure;
    const std::size_t warnings = counted.counts().warnings();  // the header's and the encoding's too
    const std::size_t errors = counted.counts().errors();      // a header or encoding that does not read
    std::printf("%s: %zu entries to store, %zu %s", path, check.stored, warnings, warnings == 1 ? "warning" : "warnings");
    // The error count appears only when there is one: 2 warnings and 1 error give "2 warnings, 1
    // error", while 2 warnings alone give just "2 warnings".
    if (errors) std::printf(", %zu %s", errors, errors == 1 ? "error" : "errors");
    std::printf("%s\n", interchange::describeCodePage(language.header, language.entries).c_str());
    return errors ? kFailure : kSuccess;
}

// The file is opened once and the same InputFile goes to either check. Readability has to be
// settled first, because looksLikeTable() and both checks work on the input.
int checkFile(const char* path, base::FindingSink& sink) {
    const InputFile input(path, sink);
    if (!input.isReadable()) return kFailure;
    if (input.looksLikeTable()) return checkTableFile(path, input, sink);
    return checkSourceFile(path, input, sink);
}

// runCheck fills this by position, so a field that is added or moved here must be matched there. A
// null base means that --against was not given. The files are held by reference: the request must
// not outlive the operands it was made from.
struct CheckRequest {
    const char* base = nullptr;  // --against
    bool strict = false;
    review::ReviewOptions review;
    const std::vector<const char*>& files;
};

// One rule for BASE and for each translation: an error fails, a warning fails only with --strict.
// With 0 errors and 2 warnings the result is false without --strict and true with it.
bool failsReview(const base::CountingSink& counted, const CheckRequest& request) {
    return counted.counts().errors() > 0 || (request.strict && counted.counts().warnings() > 0);
}

// Reviews one translation with a counter of its own, so that its summary and status hold nothing
// from BASE or from the translations before it. A translation that cannot be read gives kFailure
// and no summary line.
int reviewFile(const catalog::Catalog& base, const char* path, const CheckRequest& request, base::FindingSink& sink) {
    base::CountingSink counted(sink);  // what the reader finds counts too
    const auto translation = readCatalogFile(path, counted);
    if (!translation) return kFailure;
    catalog::checkLanguageEntries(catalog::languageEntriesOf(*translation), translation->header(), path, counted);
    // A copy, because the request is shared by all translations while the code pages set next
    // belong to this pair of files.
    auto options = request.review;
    // The base's code page comes first, the translation's second.
    options.codePages = {textCodePage(base), textCodePage(*translation)};
    auto summary = review::reviewTranslation(base, *translation, counted, options);
    // These replace the summary's own counts, because the reader and checkLanguageEntries reported
    // through the same counter before the review began. The printed numbers are thus the ones
    // failsReview decides by. The assignments must stay after reviewTranslation, which returns the
    // summary.
    summary.errors = counted.counts().errors();
    summary.warnings = counted.counts().warnings();
    std::printf("%s\n", review::describe(summary, path).c_str());
    return failsReview(counted, request) ? kFailure : kSuccess;
}

// BASE is read once and shared by all reviews. Without it there is nothing to compare with, so no
// translation is opened.
int reviewTranslations(const CheckRequest& request, base::FindingSink& sink) {
    base::CountingSink counted(sink);
    const auto base = readCatalogFile(request.base, counted);
    if (!base) return kFailure;
    // With --strict a warning in BASE already settles the status, yet the translations are still
    // reviewed.
    int status = failsReview(counted, request) ? kFailure : kSuccess;
    // The status only ever changes to kFailure: when the second of three files fails, a good third
    // one does not set it back, and all three are reviewed.
    for (const char* path : request.files)
        if (reviewFile(*base, path, request, sink) != kSuccess) status = kFailure;
    return status;
}

// Chooses between the review of translations and the check of a single file. In both, the operands
// are tested for misplaced files before any content is checked, and a misplaced one ends the
// command with kUsage.
int runCheck(const Invocation& call) {
    CheckRequest request{call.arguments.value("against"), call.arguments.has("strict"), {}, call.operands()};
    request.review.listUntranslated = call.arguments.has("untranslated");
    if (request.base) {
        bool misplaced = isMisplaced(request.base, "BASE", kTakesSource | kTakesTable, call.diagnostics);
        // isMisplaced stands to the left of || so that it is called for each file. With the sides
        // exchanged, the first misplaced file would keep the later ones from being named.
        for (const char* path : request.files)
            misplaced = isMisplaced(path, "TRANSLATION", kTakesSource | kTakesTable, call.diagnostics) || misplaced;
        return misplaced ? kUsage : reviewTranslations(request, call.diagnostics);
    }
    // checkUsage admits exactly one file without --against, so the front operand is the whole
    // list.
    if (isMisplaced(request.files.front(), "", kTakesSource | kTakesTable, call.diagnostics)) return kUsage;
    return checkFile(request.files.front(), call.diagnostics);
}

// Without --against, check takes one file.
std::string checkUsage(const ParsedArguments& arguments) {
    // An empty result accepts the command line, and a text says what is wrong with it. Two files
    // without --against get the message; two files with it pass.
    if (arguments.has("against") || arguments.operands().size() == 1) return {};
    return "more than one file needs --against BASE: hshtab check --against BASE TRANSLATION...";
}

// runCheck and checkUsage look these options up by name, so a renamed option must be changed there
// too. The first entry is filled by position and depends on the order of Option's fields; the
// others name their fields.
const Option kCheckOptions[] = {
    {"against", 0, "BASE", "review each TRANSLATION against the source BASE", false, Completes::files, "txt hsh"},
    {.name = "strict", .help = "with --against: a warning fails the check too", .needs = "against"},
    {.name = "untranslated", .help = "with --against: list each untranslated text as a note", .needs = "against"},
};

}  // namespace

// A const object at namespace scope has internal linkage in C++, so without extern other source
// files could not link to this one. The help describes the exit statuses that runCheck,
// checkSourceFile and failsReview produce: a change in one belongs in the other.
extern const Verb kCheckVerb{
    "check", "check SOURCE|TABLE  |  check --against BASE [--strict] [--untranslated] TRANSLATION...",
    "Checks a text source or a string table and writes nothing.\n"
    "\n"
    "A file named *.hsh, or one that starts with the table signature (the bytes 40 07), is\n"
    "checked as a table: the header, the offset table and every record of every bucket are\n"
    "walked, and each damage is named on stderr with its place, as\n"
    "  TABLE: error: bucket 93, offset 12 (byte 1002): key 'OK' belongs in bucket 94, ...\n"
    "  TABLE: error: byte 440: bucket 99 ends at data offset 17 (offset entry 100), ...\n"
    "Records that are damaged, keys that lookups can never find (too short, holding a space,\n"
    "\"=\", NUL or a byte of 0x80 or above, or standing in the wrong bucket), values holding a\n"
    "NUL, and bytes that belong to no bucket count as damage; a duplicate key, of which lookups\n"
    "find the first, is a warning.\n"
    "\n"
    "Any other file is checked as a source, by the parser `hshtab build` uses: each entry that\n"
    "would not be stored and why, each duplicate key with the line of its first definition,\n"
    "a NUL byte that ends the source early, a source that looks like UTF-16, a malformed\n"
    "header line, a source in UTF-8 whose texts must be in another code page (all warnings),\n"
    "and the entry where {bucket rule}, or a header line hshtab: plural-forms whose rule does\n"
    "not read or msgfmt -c refuses, which make the build fail (errors).\n"
    "A summary goes to stdout, with the code page the texts are read in where the file names\n"
    "its language or declares one (a header line hshtab: code-page N, an LS_CODEPAGE entry).\n"
    "\n"
    "Of sources and tables alike, and with --against of each TRANSLATION, these are warnings:\n"
    "an LS_USPRIMARYLANGUAGE that holds a whole language identifier (0x0405), which names no\n"
    "language as the library reads it (the value to write, 0x05, is named); an LS_CODEPAGE\n"
    "that declares no code page; a source whose LS_CODEPAGE entry and header line disagree.\n"
    "\n"
    "Exit status: 0 when the table is sound or the source builds (warnings allowed), 1 when\n"
    "the table is damaged, the build would fail, or the file cannot be read.\n"
    "\n"
    "With --against BASE, each TRANSLATION (a source or a table of another language) is\n"
    "reviewed against the source BASE; of duplicate keys the first counts, as in lookups.\n"
    "Each finding is one line on stderr, TRANSLATION:LINE: error|warning: key '...': ...,\n"
    "naming BASE:LINE where it helps (a table has no lines; its findings name keys only):\n"
    "  error: a key of BASE the translation lacks (the user would see the key itself);\n"
    "  error: printf conversions that differ from the base's in number, position or argument\n"
    "    type, as msgfmt -c compares c-format strings (%d and %i alike, %u, %o and %x alike,\n"
    "    %d and %u not; %s, %ls, %f, %p, %I64d, %lld, ... by the argument each consumes);\n"
    "    a base text is a format only where every % starts a conversion or %%, and a key\n"
    "    that a line hshtab: no-c-format KEY... before the first entry of BASE or of the\n"
    "    translation names has no format;\n"
    "  error: a %n in a translation;\n"
    "  error: a plural message (KEY and KEY[1] in BASE) without a form KEY[N] that the\n"
    "    translation's plural rule picks for some count; a warning for a form beyond its\n"
    "    rule's. The rule is the translation's own (a header line hshtab: plural-forms, a\n"
    "    table's LS_PLURALFORMS entry; one that does not read is an error), else that of\n"
    "    its language. A form the rule picks for one count only may leave out the last\n"
    "    conversions (\"one file\" for \"%d files\"), as msgfmt -c allows;\n"
    "  warning: a key BASE lacks (obsolete);\n"
    "  warning: another number of accelerator marks (& before a character; && is a literal &),\n"
    "    or two marks in one text;\n"
    "  warning: other leading or trailing white space, another number of line breaks, or a\n"
    "    trailing \"...\" or \":\" where the base has none, or none where it has one;\n"
    "  warning: an LS_USPRIMARYLANGUAGE entry that is missing, names the base's language, or\n"
    "    names a language whose code page the character set getStringSetCharset gives it\n"
    "    does not draw.\n"
    "A text equal to its base text that holds a letter counts as untranslated: no warning, but\n"
    "counted, and with --untranslated listed on stderr as TRANSLATION:LINE: note: ....\n"
    "Each translation gets a summary line on stdout; its counts add up to the base's texts\n"
    "(keys starting with LS_, such as LS_USPRIMARYLANGUAGE, are the table's own: not counted):\n"
    "  strings.cz.txt: 412 of 420 translated (98.1 %), 3 untranslated, 5 missing, 5 errors, 2 warnings\n"
    "\n"
    "Exit status: 1 when a file cannot be read or any finding is an error (with --strict, also\n"
    "a warning, in BASE too), 0 otherwise; 2 for wrong usage.",
    kCheckOptions, runCheck, 1, SIZE_MAX, "txt hsh", true, {}, checkUsage};

}  // namespace hshtab::tool
