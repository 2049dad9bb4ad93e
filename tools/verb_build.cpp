// `hshtab build SOURCE TABLE`: the build step, with every entry that is not stored named.
#include <exception>
#include <string>

#include "builder/table_builder.h"
#include "catalog/source_findings.h"
#include "tools/command.h"
#include "tools/output_file.h"

namespace hshtab::tool {
namespace {

int runBuild(const Invocation& call) {
    const char* source = call.operands()[0];
    const char* table = call.operands()[1];
    // Writing the table over its own source would leave no source to build it from again.
    if (replacesItsInput(source, table, call.diagnostics)) return kUsage;
    catalog::SourceFindings findings(source, call.diagnostics);
    try {
        const auto result = builder::buildTable(source, table, &findings);
        if (result.status.isOk()) return kSuccess;
        if (result.overflow)
            call.diagnostics.report(builder::overflowFinding(
                source, *result.overflow, std::string("no table written, ") + table + " is left as it was"));
        else
            fail(call.diagnostics, result.status.message());
    } catch (const std::exception& failure) {
        fail(call.diagnostics, std::string(failure.what()) + "; " + table + " is left as it was");
    }
    return kFailure;
}

}  // namespace

extern const Verb kBuildVerb{
    "build", "build SOURCE TABLE",
    "Builds the string table TABLE from the text source SOURCE, as createHash does, and names\n"
    "on stderr, as SOURCE:LINE: warning: ..., every entry that is not stored and why:\n"
    "  a key shorter than 2 bytes, or holding a space or a byte of 0x80 or above;\n"
    "  an entry with no \"=\" before the next \"$$\" (the entry is skipped);\n"
    "  a key or value longer than 65535 bytes;\n"
    "  a NUL byte, which ends the source; a source that looks like UTF-16;\n"
    "and each duplicate key with the line of its first definition (lookups find only that\n"
    "one). Nothing is printed on success.\n"
    "\n"
    "The source is read with one read; an entry is \"$$\", a key, \"=\" and a value that runs to\n"
    "the next \"$$\", less the CR and LF directly before it. TABLE is written to a temporary\n"
    "file beside it and takes the old table's place only when complete: a failed build never\n"
    "leaves a truncated table, and a source that cannot be read never replaces a table (where\n"
    "none stands yet, the empty table is written, and the build still fails). A bucket that\n"
    "would outgrow 1048576 bytes makes the build fail: SOURCE:LINE: error: names its entry.\n"
    "\n"
    "Exit status: 0 when the table was written (warnings allowed), 1 when the build failed,\n"
    "2 when SOURCE and TABLE name the same file (nothing is written).",
    {}, runBuild, 2, 2, "txt hsh"};

}  // namespace hshtab::tool
