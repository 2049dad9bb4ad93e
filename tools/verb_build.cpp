// `hshtab build SOURCE TABLE`: the build step, with every entry that is not stored named.
#include <exception>
#include <string>

#include "builder/table_builder.h"
#include "catalog/source_findings.h"
#include "interchange/source_encoding.h"
#include "tools/command.h"
#include "tools/file_kind.h"
#include "tools/output_file.h"

namespace hshtab::tool {
namespace {

// A table given as SOURCE is most likely the arguments swapped, with the source as TABLE:
// building would replace the source with an empty table. A PO file stores no entry either,
// and would replace the language's table with an empty one.
bool isNoSource(const char* source, base::FindingSink& sink) {
    const auto kind = kindOfFile(source);
    if (kind == FileKind::table) {
        fail(sink, std::string("SOURCE ") + source + " is a string table, not a text source; the order is hshtab build "
             "SOURCE TABLE, and nothing is written");
        return true;
    }
    if (kind == FileKind::po) {
        fail(sink, std::string("SOURCE ") + source + " is a PO file, not a text source; hshtab po import " + source +
             " SOURCE makes the source to build, and nothing is written");
        return true;
    }
    return false;
}

// What the build itself does not look at: the header lines and the encoding of the source.
void checkEncoding(const char* source, base::FindingSink& sink) {
    const FileGlance glance(source);
    if (glance.isReadable()) interchange::checkSourceEncoding(glance.text(), source, sink);
}

int runBuild(const Invocation& call) {
    const char* source = call.operands()[0];
    const char* table = call.operands()[1];
    auto& sink = call.diagnostics;
    // Writing the table over its own source would leave no source to build it from again.
    if (replacesItsInput(source, table, sink) || isNoSource(source, sink) ||
        holdsOtherThan(table, "TABLE", FileKind::table, sink))
        return kUsage;
    checkEncoding(source, sink);
    catalog::SourceFindings findings(source, sink);
    try {
        const auto result = builder::buildTable(source, table, &findings, builder::UnreadableSource::nothingWritten);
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
    "one); a header line before the first entry that is not of the form hshtab: code-page N\n"
    "or hshtab: no-c-format KEY...; and a source in UTF-8 (a byte-order mark, or bytes that\n"
    "all form UTF-8) whose texts must be in another code page (of its header or its\n"
    "LS_USPRIMARYLANGUAGE, 1252 without one), with the iconv command that converts it.\n"
    "Nothing is printed on success.\n"
    "\n"
    "The source is read with one read; an entry is \"$$\", a key, \"=\" and a value that runs to\n"
    "the next \"$$\", less the CR and LF directly before it. TABLE is written to a temporary\n"
    "file beside it and takes the old table's place only when complete: a failed build never\n"
    "leaves a truncated table, and a source that cannot be read (a FIFO, a folder) or that\n"
    "changes while it is read writes nothing (createHash writes its empty table where none\n"
    "stands yet). A bucket that would outgrow 1048576 bytes makes the build fail:\n"
    "SOURCE:LINE: error: names its entry. TABLE follows the rule of every output: a symbolic\n"
    "link stays and leads to the new table, and a read-only file, a device or a FIFO is\n"
    "never replaced (exit status 1).\n"
    "\n"
    "Exit status: 0 when the table was written (warnings allowed), 1 when the build failed,\n"
    "2 when SOURCE and TABLE name the same file, SOURCE is a table or a PO file, or TABLE is\n"
    "an existing file that is not a table (an empty one is replaced): nothing is written then.",
    {}, runBuild, 2, 2, "txt hsh"};

}  // namespace hshtab::tool
