// The options of a verb, described once (spelling, value, help line, what completes it), and
// the one parser every verb's words go through.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hshtab::tool {

// What the shell completion offers for a value or an operand.
enum class Completes { nothing, files, choices };

struct Option {
    std::string_view name;       // "against", given as --against
    char letter = 0;             // 'o' for -o; 0 when the option has no short form
    std::string_view value;      // "BASE"; empty for an option that takes no value
    std::string_view help;       // one line for `hshtab VERB --help`
    bool repeats = false;        // may be given more than once, each value kept
    Completes completes = Completes::nothing;
    std::string_view words = {}; // the choices, or the file name extensions: "txt hsh"

    bool takesValue() const { return !value.empty(); }
};

// The words of a verb after parsing: the options given with their values, and the operands
// in order.
class ParsedArguments {
public:
    bool has(std::string_view name) const;
    // The value of an option given once; null when it was not given.
    const char* value(std::string_view name) const;
    // Every value of a repeatable option, in order.
    std::vector<const char*> values(std::string_view name) const;
    const std::vector<const char*>& operands() const { return operands_; }

    void add(const Option& option, const char* value) { given_.push_back({&option, value}); }
    void addOperand(const char* word) { operands_.push_back(word); }

private:
    struct Given {
        const Option* option;
        const char* value;  // null for an option without one
    };
    std::vector<Given> given_;
    std::vector<const char*> operands_;
};

// Parses `words` against `options`: "--name value" and "--name=value", "-x value", "-xvalue"
// and "-xy" for letters, options anywhere among the operands, "--" ending the options and
// "-" an operand. On wrong usage, `error` says what is wrong in a few words and the result is
// empty.
std::optional<ParsedArguments> parseArguments(std::span<const Option> options,
                                              std::span<const char* const> words, std::string& error);

// "--against BASE" or "-o, --output FILE", as help and documents spell an option.
std::string spelling(const Option& option);

}  // namespace hshtab::tool
