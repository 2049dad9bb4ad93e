// `hshtab check SOURCE|TABLE`: the diagnostics of a build without writing anything, or a
// walk of a whole table that names each damage and its place.
#include <cstdint>
#include <cstdio>
#include <string>

#include "builder/table_builder.h"
#include "catalog/table_check.h"
#include "tools/command.h"
#include "tools/input_file.h"

namespace hshtab::tool {
namespace {

int checkTableFile(const char* path, const InputFile& input) {
    const auto check = catalog::checkTable(input.bytes(), diagnostics(), path);
    if (!check.isSound()) {
        std::printf("%s: damaged table: %zu %s\n", path, check.damages, check.damages == 1 ? "fault" : "faults");
        return kFailure;
    }
    std::printf("%s: sound table: %zu records in %zu bytes\n", path, check.records, input.bytes().size());
    return kSuccess;
}

int checkSourceFile(const char* path, const InputFile& input) {
    const auto bytes = input.bytes();
    const auto check = builder::checkSource({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, path,
                                            diagnostics());
    if (check.overflow) return kFailure;
    std::printf("%s: %zu entries to store, %zu %s\n", path, check.stored, check.warnings,
                check.warnings == 1 ? "warning" : "warnings");
    return kSuccess;
}

int runCheck(Arguments arguments) {
    const char* path = arguments[0];
    const InputFile input(path);
    if (!input.isReadable()) return kFailure;
    if (input.looksLikeTable()) return checkTableFile(path, input);
    return checkSourceFile(path, input);
}

}  // namespace

extern const Verb kCheckVerb{
    "check", "check SOURCE|TABLE",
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
    "a NUL byte that ends the source early, a source that looks like UTF-16 (all warnings),\n"
    "and a bucket that would outgrow its 1048576 bytes, which makes the build fail (an error).\n"
    "A summary goes to stdout.\n"
    "\n"
    "Exit status: 0 when the table is sound or the source builds (warnings allowed), 1 when\n"
    "the table is damaged, the build would fail, or the file cannot be read.",
    runCheck, 1, 1};

}  // namespace hshtab::tool
