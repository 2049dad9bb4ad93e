// The verbs of the `hshtab` command and what they share: arguments, messages, exit statuses.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "base/finding.h"

namespace hshtab::tool {

// Exit statuses a script can tell apart.
enum Exit : int { kSuccess = 0, kFailure = 1, kUsage = 2, kNotFound = 3 };

using Arguments = std::span<const char* const>;  // the words after the verb

struct Verb {
    std::string_view name;
    std::string_view synopsis;  // "build SOURCE TABLE"
    std::string_view help;      // what the verb does, for `hshtab VERB --help`
    int (*run)(Arguments arguments);
    std::size_t minArguments;
    std::size_t maxArguments;  // SIZE_MAX for any number
};

// The whole command: argv[0] is the program, argv[1] the verb. Returns the exit status.
int runCommand(int argc, const char* const* argv);

// Every verb, in the order `hshtab --help` lists them.
std::span<const Verb> verbs();

// A failure of the command itself, not of a file: "hshtab: error: MESSAGE" on stderr.
void fail(std::string_view message);

// Where verbs put what they find in files: each finding one line on stderr, in the
// FILE:LINE: severity: form compilers use.
base::FindingPrinter& diagnostics();

}  // namespace hshtab::tool
