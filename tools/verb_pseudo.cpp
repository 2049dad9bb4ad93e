// `hshtab pseudo [--expand PERCENT] BASE OUTPUT`: a pseudo-localized source made from a base
// (review/pseudo.h), written complete or not at all.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "review/pseudo.h"
#include "tools/catalog_file.h"
#include "tools/command.h"
#include "tools/misplaced_file.h"
#include "tools/output_file.h"

namespace hshtab::tool {
namespace {

// The pointers are borrowed from the invocation's operands, so a request must not be used after
// the command line is gone.
struct PseudoRequest {
    int expandPercent = review::kDefaultExpandPercent;
    const char* base = nullptr;
    const char* output = nullptr;
};

// Takes both operands without testing their number; kPseudoVerb declares exactly two.
PseudoRequest parseRequest(const Invocation& call) {
    PseudoRequest request;
    // Tests whether a number was given, not its value, so --expand 0 is kept as 0 and does not
    // fall back to the default. The option's upper bound of 1000 makes the cast to int lossless.
    if (const auto percent = call.arguments.number("expand")) request.expandPercent = int(*percent);
    request.base = call.operands()[0];
    request.output = call.operands()[1];
    return request;
}

int runPseudo(const Invocation& call) {
    auto& sink = call.diagnostics;
    const auto request = parseRequest(call);
    // Mistakes that show without making the source are settled first. The || stops at the first
    // one, so a run names one of them. A table is a valid BASE here, unlike in the po verbs.
    if (replacesItsInput(request.base, request.output, sink) ||
        holdsOtherThan(request.output, "OUTPUT", FileKind::source, sink) ||
        isMisplaced(request.base, "BASE", kTakesSource | kTakesTable, sink))
        return kUsage;
    const auto base = readCatalogFile(request.base, sink);
    if (!base) return kFailure;
    // pseudoSource returns a plain string even when a text could not be written, so the errors
    // counted here are the only sign of failure. The counter is set up after BASE was read and
    // thus covers only what pseudoSource reports.
    base::CountingSink counted(sink);
    const std::string source = review::pseudoSource(*base, counted, request.expandPercent);
    // Warnings do not stop the writing; a single error does, and the incomplete source is
    // discarded.
    if (counted.counts().errors() != 0) {
        fail(sink, std::string("no pseudo-localized source written; ") + request.output + " is left as it was");
        return kFailure;
    }
    // Needs the finished source, since its language is compared with that of the file in place.
    // That is why this usage error comes so late, though still before the write.
    if (holdsOtherLanguage(request.output, source, "the pseudo-localized source", sink)) return kUsage;
    return writeOutputFile(request.output, source, sink) ? kSuccess : kFailure;
}

// At most 1000: a text ten times as long as its base is already far beyond any language, and
// a bound keeps the output within what a value can hold.
const Option kPseudoOptions[] = {
    {.name = "expand", .value = "PERCENT", .help = "lengthen each text by PERCENT of its length (default 40, from 0 to 1000)",
     .least = 0, .most = 1000},
};

}  // namespace

// The examples in the help follow its own rule. &Apply has 6 bytes, so 40 percent times 2.5 makes
// 100 percent: 6 bytes more, a space and five tildes. "Save as" has 7 bytes without its dots and
// gets a space and six tildes. A change to the lengthening must be carried over to this text.
extern const Verb kPseudoVerb{
    "pseudo", "pseudo [--expand PERCENT] BASE OUTPUT",
    "Writes to OUTPUT (\"-\" for stdout) a pseudo-localized source made from the source or table\n"
    "BASE, for a test build in which an untranslated, cut-off or garbled text shows at a glance:\n"
    "every ASCII letter that has an accented look-alike in code page 1252 is replaced by it,\n"
    "and each text is wrapped in brackets and lengthened with \" ~~~\" by PERCENT of its length\n"
    "(default 40; 2.5 times that for texts of up to 10 bytes, twice that up to 20, 1.5 times\n"
    "up to 30, from 0 to 1000), so\n"
    "  $$IDS_APPLY=&Apply              becomes  $$IDS_APPLY=[&Aþþlý ~~~~~]\n"
    "  $$IDS_SAVE_AS=Save as...        becomes  $$IDS_SAVE_AS=[Šåvé åš ~~~~~~]...\n"
    "(shown here in UTF-8; OUTPUT is in code page 1252).\n"
    "Kept as they are: keys and the order of entries, printf conversions and %% (where the\n"
    "text is a format), every letter after a % (so %H:%M stays a time format), accelerator\n"
    "marks with the letter they mark (so shortcuts stay), &&, line breaks, leading and\n"
    "trailing white space, a trailing \"...\" or \":\" (after the \"]\"), and the\n"
    "LS_USPRIMARYLANGUAGE entry. Of duplicate keys only the first, which lookups find,\n"
    "is written. The output is the same on every run, builds without a warning, and\n"
    "`hshtab check --against BASE OUTPUT` finds no error in it.\n"
    "\n"
    "OUTPUT is written to a temporary file beside it and takes its place only when complete;\n"
    "a source of another language than BASE's (a translation) is never replaced, nor a\n"
    "read-only file, a device or a FIFO, and a symbolic link stays and leads to the new file.\n"
    "\n"
    "Exit status: 0 when OUTPUT was written, 1 when BASE cannot be read or a text cannot be\n"
    "written to a source (nothing is written then), 2 for wrong usage, when OUTPUT is BASE, or\n"
    "when OUTPUT is an existing table, PO file, SARIF log or source of another language\n"
    "(nothing is written).",
    kPseudoOptions, runPseudo, 2, 2, "txt hsh"};

}  // namespace hshtab::tool
