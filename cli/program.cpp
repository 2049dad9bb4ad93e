// Programs described once; see program.h.
#include "cli/program.h"

#include <algorithm>

namespace hshtab::cli {

std::string optionsHelp(std::span<const Option> options) {
    std::string text;
    for (const auto& option : options) {
        std::string line = "  " + spelling(option);
        // Help texts start at column 31, counted from 0: a 19-character line such as "  -o,
        // --output FILE" is padded to 31. One of 30 characters grows to 32, so two blanks still
        // part it from its help.
        line.resize(std::max<std::size_t>(line.size() + 2, 31), ' ');
        text += line + std::string(option.help) + '\n';
    }
    return text;
}

std::string programHelp(const Program& program) {
    return "usage: " + std::string(program.name) + ' ' + std::string(program.synopsis) + "\n\n" +
           std::string(program.help) + "\n\nOptions:\n" + optionsHelp(program.options);
}

bool asksForHelp(std::span<const char* const> words) {
    for (std::string_view word : words) {
        if (word == "--") return false;
        // Only whole words match, so "-xh" does not count, but "--help" standing where an option's
        // value belongs does.
        if (word == "--help" || word == "-h") return true;
    }
    return false;
}

std::optional<ParsedArguments> parseProgram(const Program& program, std::span<const char* const> words) {
    std::string problem;
    auto parsed = parseArguments(program.options, words, problem);
    if (parsed && parsed->operands().size() < program.minOperands)
        problem = "too few operands: usage: " + std::string(program.name) + ' ' + std::string(program.synopsis);
    // `problem` decides, not `parsed`: with too few operands `parsed` still holds a result, which
    // must not reach the caller.
    if (problem.empty()) return parsed;
    usageError(program.name, problem);
    return std::nullopt;
}

}  // namespace hshtab::cli
