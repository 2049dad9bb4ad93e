// `hshtab dump TABLE`: the source text from which `hshtab build` makes the same table again.
#include <cstdio>
#include <string>

#include "catalog/source_writer.h"
#include "format/table_view.h"
#include "tools/command.h"
#include "tools/input_file.h"
#include "tools/misplaced_file.h"

namespace hshtab::tool {
namespace {

// Turns a table into source text entirely in memory and writes to stdout only once the whole text
// exists, so a refused table leaves stdout empty. The path runs from the misplaced-file test
// through the input and the usable table to writeSource, and each step returns early when it
// fails. What writeSource gives back is either a refusal, which becomes a finding, or the text to
// write.
int runDump(const Invocation& call) {
    const char* path = call.operands()[0];
    if (isMisplaced(path, "TABLE", kTakesTable, call.diagnostics)) return kUsage;
    const InputFile input(path, call.diagnostics);
    const auto table = usableTable(path, input, call.diagnostics);
    if (!table) return kFailure;
    auto source = catalog::writeSource(*table);
    // This is a copy of the refusal, so it can be completed and then moved into the report.
    if (auto refusal = source.refusal) {
        // writeSource receives the table without its path, so the file name is filled in here.
        refusal->file = path;
        refusal->text += "; no source builds this table, so nothing is dumped";
        call.diagnostics.report(std::move(*refusal));
        return kFailure;
    }
    // A failed write the command names as it ends.
    const bool written = std::fwrite(source.text.data(), 1, source.text.size(), stdout) == source.text.size();
    // fwrite may only fill the buffer, and a full disk can show first at the flush; both must
    // succeed. After a short write the flush is skipped.
    return written && std::fflush(stdout) == 0 ? kSuccess : kFailure;
}

}  // namespace

extern const Verb kDumpVerb{
    "dump", "dump TABLE",
    "Writes to stdout a text source from which `hshtab build` makes TABLE again, byte for\n"
    "byte: every record as $$KEY=VALUE and a line feed, bucket by bucket, in the order of the\n"
    "records, duplicates included.\n"
    "\n"
    "Some tables no source can express; dump then writes nothing and names the first record\n"
    "that stands in the way, with its bucket and offset: a value holding \"$$\" (it would start\n"
    "a new entry) or ending in CR or LF (the build removes them), a key holding \"=\" or \"$$\",\n"
    "a key or value holding NUL, a key that the build drops or that stands in another bucket\n"
    "than its hash, a damaged record, or bytes outside every bucket.\n"
    "\n"
    "Exit status: 0 when the whole source was written, 1 when dump refused, the table cannot\n"
    "be read, or stdout cannot be written.",
    {}, runDump, 1, 1, "hsh"};

}  // namespace hshtab::tool
