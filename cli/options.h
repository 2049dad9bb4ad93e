// The options of a program or verb, described once (spelling, value, allowed values, help
// line, what completes it), the one parser every command line goes through, and the one way a
// usage mistake is told.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hshtab::cli {

// What the shell completion offers for a value or an operand; `choices` are also the only
// values the option allows.
enum class Completes { nothing, files, choices };

struct Option {
    std::string_view name = {};  // "against", given as --against
    char letter = 0;             // 'o' for -o; 0 when the option has no short form
    std::string_view value = {}; // "BASE"; empty for an option that takes no value
    std::string_view help = {};  // one line for help, the man page and the command reference
    bool repeats = false;        // may be given more than once, each value kept
    Completes completes = Completes::nothing;
    std::string_view words = {}; // the choices, or the file name extensions: "txt hsh"
    // A whole number from `least` to `most`, where `most` > `least`.
    long least = 0;
    long most = 0;
    // What only a function can tell (a code page this system converts): why `value` is
    // refused, or empty.
    std::string (*refuses)(std::string_view value) = nullptr;
    std::string_view needs = {}; // an option without which this one means nothing: "base"

    bool takesValue() const { return !value.empty(); }
    bool takesNumber() const { return most > least; }
};

// The words of a command line after parsing: the options given with their values, and the
// operands in order.
class ParsedArguments {
public:
    bool has(std::string_view name) const;
    // The value of an option given once; null when it was not given.
    const char* value(std::string_view name) const;
    // The value of a number option (Option::least, most), checked by the parser.
    std::optional<long> number(std::string_view name) const;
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
// "-" an operand. A value must be one the option allows, and a word that spells one of
// `options` is never taken as a value. On wrong usage, `error` says what is wrong in a few
// words (naming the nearest spelling of a mistyped one) and the result is empty.
std::optional<ParsedArguments> parseArguments(std::span<const Option> options,
                                              std::span<const char* const> words, std::string& error);

// The value `value` of `option` checked against what it allows: empty, or what is wrong.
std::string refusal(const Option& option, std::string_view value);

// "--against BASE" or "-o, --output FILE", as help and documents spell an option.
std::string spelling(const Option& option);

// What an option allows, in words: "auto, always or never", "a whole number from 0 to 1000";
// empty where any value goes.
std::string allowedValues(const Option& option);

// " (did you mean 'build'?)" for the one of `names` nearest to the mistyped `word`, or empty
// where none is near.
std::string nearest(std::string_view word, std::span<const std::string_view> names);

// "A, B or C".
std::string listed(std::span<const std::string_view> names, std::string_view last = " or ");

// A usage mistake, said the one way: "PROGRAM: PROBLEM; see 'PROGRAM --help'" on stderr.
// Returns the exit status of wrong usage, 2.
int usageError(std::string_view program, std::string_view problem);

inline constexpr int kUsageStatus = 2;

}  // namespace hshtab::cli
