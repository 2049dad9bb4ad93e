// The verbs of the `hshtab` command and what they share: arguments, messages, exit statuses.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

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

// Every verb, in the order `hshtab --help` lists them.
std::span<const Verb> verbs();

// "hshtab: <message>" on stderr.
void complain(std::string_view message);

enum class Severity { warning, error };

// "FILE:LINE: warning: MESSAGE" on stderr, in the form compilers use; "FILE: ..." when
// `line` is 0 (a finding with no line, such as one in a table).
void diagnose(std::string_view file, std::size_t line, Severity severity, std::string_view message);

}  // namespace hshtab::tool
