// The verbs of the `hshtab` command and what they share: arguments, messages, exit statuses.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/finding.h"
#include "cli/options.h"

namespace hshtab::tool {

using cli::Completes;
using cli::Option;
using cli::ParsedArguments;
using cli::parseArguments;
using cli::spelling;

// Exit statuses a script can tell apart.
enum Exit : int { kSuccess = 0, kFailure = 1, kUsage = 2, kNotFound = 3 };

using Arguments = std::span<const char* const>;  // the words after the verb

// What a verb is given: its words, parsed, and the sink its findings go to, which counts
// them as they pass.
struct Invocation {
    const ParsedArguments& arguments;
    base::CountingSink& diagnostics;

    const std::vector<const char*>& operands() const { return arguments.operands(); }
};

struct Verb {
    std::string_view name;
    std::string_view synopsis;  // "build SOURCE TABLE"
    std::string_view help;      // what the verb does, for `hshtab VERB --help`
    std::span<const Option> options;  // its own; every verb takes the common ones too
    int (*run)(const Invocation& call);
    std::size_t minOperands;
    std::size_t maxOperands;       // SIZE_MAX for any number
    std::string_view operandFiles; // extensions of the files its operands name, for completion
    bool sarif = false;            // its findings may go out as SARIF (--diagnostics-format)
    std::span<const Verb> subverbs = {};  // `po template`: the first word picks one, which runs
    // What the option table cannot say about wrong usage (how many operands go with which
    // options): empty, or the problem, told as every usage mistake is.
    std::string (*usage)(const ParsedArguments& arguments) = nullptr;
};

// The whole command: argv[0] is the program, argv[1] the verb. Returns the exit status.
int runCommand(int argc, const char* const* argv);

// Every verb, in the order `hshtab --help` lists them.
std::span<const Verb> verbs();

// The options every verb takes besides its own: --help and --color.
std::span<const Option> commonOptions();

// The options of the verbs that give their findings as SARIF: --diagnostics-format, --sarif-output.
std::span<const Option> sarifOptions();

// Every option `verb` takes: its own, those of SARIF output where it has them, the common ones.
std::vector<Option> optionsOf(const Verb& verb);

// The text of `hshtab VERB --help`; `parent` is the verb a subverb belongs to, or null.
std::string helpText(const Verb& verb, const Verb* parent = nullptr);

// The description of a verb with the rules it names that are stated once elsewhere filled in
// (the bucket capacity of the build): what help and the man page print.
std::string description(const Verb& verb);

// The text of `hshtab help findings`: every code of base/finding_codes.h with its level, its
// verbs and what it means.
std::string findingsText();

// A failure of the command itself, not of a file: "hshtab: error: MESSAGE" through `sink`.
void fail(base::FindingSink& sink, std::string_view message);

}  // namespace hshtab::tool
