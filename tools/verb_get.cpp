// `hshtab get TABLE KEY...`: the stored texts, one a line.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/string_set.h"
#include "tools/command.h"

namespace hshtab::tool {
namespace {

// Loads the table once and looks up each key in the order given. A missing key is reported and the
// loop goes on, so later keys are still printed.
int runGet(const Invocation& call) {
    const auto& operands = call.operands();
    const StringSet set(operands[0]);
    if (!set.isLoaded()) {
        fail(call.diagnostics, set.whyUnloaded());
        return kFailure;
    }
    int status = kSuccess;
    // Operand 0 is the table; the keys start at 1, and the lower bound of 2 in kGetVerb ensures
    // there is one.
    for (std::size_t i = 1; i < operands.size(); ++i) {
        const char* key = operands[i];
        if (const char* value = set.find(key)) {
            std::printf("%s\n", value);
        } else {
            fail(call.diagnostics, std::string(key) + ": not found in " + operands[0]);
            // Stays set even if later keys are found.
            status = kNotFound;
        }
    }
    // A failed flush outranks a missing key: the texts did not all arrive, so the status is
    // kFailure, not kNotFound.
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
