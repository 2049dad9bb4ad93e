// `hshtab build SOURCE TABLE`: the build step, with every entry that is not stored named.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "builder/table_builder.h"
#include "catalog/source_findings.h"
#include "catalog/source_header.h"
#include "interchange/source_encoding.h"
#include "platform/file_io.h"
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

// What the build itself does not look at: the header lines, the language entries and the
// encoding of the source. Returns the entries its header gives the table, or nothing after an
// error in the header or in the encoding the source declares.
std::optional<std::vector<catalog::TableEntry>> checkHeader(const platform::FileContents& contents, const char* source,
                                                           base::FindingSink& sink) {
    if (!contents.status().isOk()) return std::vector<catalog::TableEntry>();  // the build says why
    base::CountingSink counted(sink);
    const std::string_view text(contents.bytes().data(), contents.bytes().size());
    auto language = interchange::checkSourceEncoding(text, source, counted);
    if (!language.sound || counted.counts().errors() != 0) return std::nullopt;
    return language.header.tableEntries();
}

int runBuild(const Invocation& call) {
    const char* source = call.operands()[0];
    const char* table = call.operands()[1];
    auto& sink = call.diagnostics;
    // Writing the table over its own source would leave no source to build it from again.
    if (replacesItsInput(source, table, sink) || isNoSource(source, sink) ||
        holdsOtherThan(table, "TABLE", FileKind::table, sink))
        return kUsage;
    // One read for the header's check and the build: what is checked is what is built.
    const platform::FileContents contents(source);
    const auto added = checkHeader(contents, source, sink);
    if (!added) {
        fail(sink, std::string("no table written, ") + table + " is left as it was");
        return kFailure;
    }
    catalog::SourceFindings findings(source, sink);
    try {
        const auto result = builder::buildTable(contents, table, &findings, *added, builder::UnreadableSource::nothingWritten);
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
    "one); a header line before the first entry that is not of the form hshtab: code-page N,\n"
    "hshtab: no-c-format KEY... or hshtab: plural-forms RULE; and a source in UTF-8 (a\n"
    "byte-order mark, or bytes that all form UTF-8) whose texts must be in another code page\n"
    "(of its header or its LS_USPRIMARYLANGUAGE, 1252 without one), with the iconv command\n"
    "that converts it. Nothing is printed on success.\n"
    "\n"
    "A header line hshtab: plural-forms nplurals=N; plural=EXPR; (the translation's own plural\n"
    "rule, as a PO header's Plural-Forms gives it) becomes the table's LS_PLURALFORMS entry,\n"
    "ahead of every entry of the source; a rule that does not read, or that msgfmt -c refuses,\n"
    "is an error at its line, and no table is written.\n"
    "\n"
    "A header line hshtab: code-page N goes into the table as the entry LS_CODEPAGE=N, so that\n"
    "the library and every tool read its texts in that code page, unless the source holds an\n"
    "LS_CODEPAGE entry of its own (createHash, which skips the header, adds nothing).\n"
    "\n"
    "The source is read with one read; an entry is \"$$\", a key, \"=\" and a value that runs to\n"
    "the next \"$$\", less the CR and LF directly before it. TABLE is written to a temporary\n"
    "file beside it and takes the old table's place only when complete: a failed build never\n"
    "leaves a truncated table, and a source that cannot be read (a FIFO, a folder) or that\n"
    "changes while it is read writes nothing (createHash writes its empty table where none\n"
    "stands yet). The build fails where {bucket rule}: SOURCE:LINE: error: names the entry.\n"
    "TABLE follows the rule of every output: a symbolic link stays and leads to the new table,\n"
    "and a read-only file, a device or a FIFO is never replaced (exit status 1).\n"
    "\n"
    "Exit status: 0 when the table was written (warnings allowed), 1 when the build failed,\n"
    "2 when SOURCE and TABLE name the same file, SOURCE is a table or a PO file, or TABLE is\n"
    "an existing file that is not a table (an empty one is replaced): nothing is written then.",
    {}, runBuild, 2, 2, "txt hsh"};

}  // namespace hshtab::tool
