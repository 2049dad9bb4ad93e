// `hshtab get TABLE KEY...`: the stored texts, one a line.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "runtime/string_set.h"
#include "tools/command.h"
#include "tools/file_kind.h"
#include "tools/misplaced_file.h"

namespace hshtab::tool {
namespace {

// TABLE and KEY swapped: no file named like the table, and a table named like a key.
bool isSwapped(const std::vector<const char*>& operands, base::FindingSink& sink) {
    // With an error code, exists() returns false where it would otherwise throw, so a path that
    // cannot be examined counts as no file.
    std::error_code failed;
    // Both signs are required: an existing first operand is taken as the table, even when a KEY is
    // named like one. The second operand can be read because the verb demands at least two.
    if (std::filesystem::exists(operands[0], failed) || kindOfFile(operands[1]) != FileKind::table) return false;
    fail(sink, std::string("TABLE ") + operands[0] + " is no file, while KEY " + operands[1] +
                   " is a string table; the order is hshtab get TABLE KEY...: hshtab get " + operands[1] + " " +
                   operands[0]);
    return true;
}

int runGet(const Invocation& call) {
    const auto& operands = call.operands();
    // isSwapped comes first so that swapped arguments get the message with the corrected command.
    if (isSwapped(operands, call.diagnostics) || isMisplaced(operands[0], "TABLE", kTakesTable, call.diagnostics))
        return kUsage;
    const StringSet set(operands[0]);
    if (!set.isLoaded()) {
        fail(call.diagnostics, set.whyUnloaded());
        return kFailure;
    }
    int status = kSuccess;
    for (std::size_t i = 1; i < operands.size(); ++i) {
        const char* key = operands[i];
        // Only a null pointer means not found; a stored empty text prints an empty line.
        if (const char* value = set.find(key)) {
            std::printf("%s\n", value);
        } else {
            fail(call.diagnostics, std::string(key) + ": not found in " + operands[0]);
            // The loop goes on after a missing key: with the second of three missing, two texts
            // are printed and the status stays kNotFound.
            status = kNotFound;
        }
    }
    // A failed flush outweighs a missing key.
    return std::fflush(stdout) == 0 ? status : kFailure;
}

}  // namespace

extern const Verb kGetVerb{
    "get", "get TABLE KEY...",
    "Prints the text stored for each KEY, one a line, byte for byte, as getString finds it\n"
    "(the first of duplicate keys). A key that is not stored is named on stderr.\n"
    "\n"
    "Exit status: 0 when every KEY is found, 3 when one is not, 1 when TABLE cannot be read\n"
    "or is not a table.",
    {}, runGet, 2, SIZE_MAX, "hsh"};

}  // namespace hshtab::tool
