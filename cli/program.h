// A program described once, as its man page, its help and its parser read it: the name, the
// synopsis, what it does and its option table. `hshtab` describes each verb so too
// (tools/command.h); `hshtab-preview` is one program (preview/preview_command.h).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/options.h"

namespace hshtab::cli {

struct Program {
    std::string_view name;      // "hshtab-preview"
    std::string_view synopsis;  // "[--out DIR] ... MODULE TABLE..."
    std::string_view summary;   // one line: the NAME section of its man page
    std::string_view help;      // what it does, as --help prints it
    std::span<const Option> options;
    std::size_t minOperands;
};

// The options' lines of a help text: "  -k, --keyword NAME:ARG     also the literal ...".
std::string optionsHelp(std::span<const Option> options);

// What `PROGRAM --help` prints: the usage line, the help, the options.
std::string programHelp(const Program& program);

// True when a word before any "--" asks for help: it wins over every other word.
bool asksForHelp(std::span<const char* const> words);

// The words after the program's name parsed against its table, or nothing once the mistake
// has been told the one way (usageError).
std::optional<ParsedArguments> parseProgram(const Program& program, std::span<const char* const> words);

}  // namespace hshtab::cli
