// The one option parser of every verb: spellings of options and values, "--", repeats, the
// values each option allows, and wrong usage named with the nearest spelling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/command.h"
#include "cli/options.h"

namespace hshtab::testing {
namespace {

using tool::Option;

// Runs word lists through tool::parseArguments with a small option table and compares the result,
// put into one line of text by parsed(), with the expected one. The table gives its options
// different rules, so that each kind of refusal can be provoked without relying on a real verb.
// This function is the custom rule among them: it returns the reason for a refusal, or an empty
// text to accept. The last test leaves that table and checks the options of the real verbs.
std::string refusesThirteen(std::string_view value) { return value == "13" ? "13 is unlucky" : ""; }

// The order of the rows is the order in which parsed() prints. `keyword` alone may repeat, `color`
// and `expand` have no letter, and `unused` is refused without `base`.
const Option kOptions[] = {
    {"base", 'b', "BASE", "a base", false, cli::Completes::files},
    {"keyword", 'k', "NAME:ARG", "a keyword", true},
    {"strict", 's', {}, "strict"},
    {.name = "unused", .letter = 'u', .help = "unused", .needs = "base"},
    {"color", 0, "WHEN", "colour", false, cli::Completes::choices, "auto always never"},
    {.name = "expand", .value = "N", .help = "a number", .least = 0, .most = 1000, .refuses = refusesThirteen},
};

// What the parser made of `words`: "base=B keyword=K,L strict | operands", or its error.
std::string parsed(std::vector<const char*> words) {
    std::string error;
    const auto result = tool::parseArguments(kOptions, words, error);
    if (!result) return error.insert(0, "error: ");
    std::string out;
    // Walks the option table, not the words, so the text does not depend on the order typed: `-su
    // -bB a` gives `base=B strict unused | a`.
    for (const auto& option : kOptions) {
        if (!result->has(option.name)) continue;
        out += std::string(option.name);
        std::string values;
        // Repeated values keep their order and are joined by commas: TR:1, N:2 and X:3 give
        // `keyword=TR:1,N:2,X:3`.
        for (const char* value : result->values(option.name)) {
            if (!values.empty()) values += ',';
            values += value;
        }
        // The equals sign is printed even for an empty value, so `--keyword=` shows as `keyword=`
        // and differs from a flag.
        if (option.takesValue()) out.append("=").append(values);
        out += ' ';
    }
    // The bar is always printed, so a word taken as a value cannot be mistaken for an operand.
    out += "|";
    for (const char* operand : result->operands()) out.append(" ").append(operand);
    return out;
}

TEST(Options, ParsesEverySpelling) {
    // In `-sbB` the flag s is followed by b, which takes the rest of the word, B, as its value.
    // `--base --frob` passes because --frob is no known option and may be a value. After `--` each
    // word is an operand, while a lone `-` is one anywhere.
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"a", "b"}, "| a b"},
        {{"--base", "B", "a"}, "base=B | a"},
        {{"--base=B", "a"}, "base=B | a"},
        {{"--keyword=", "a"}, "keyword= | a"},
        {{"--base=x=y", "a"}, "base=x=y | a"},
        {{"-b", "B", "a"}, "base=B | a"},
        {{"-bB", "a"}, "base=B | a"},
        {{"a", "--strict", "b"}, "strict | a b"},
        {{"-su", "-bB", "a"}, "base=B strict unused | a"},
        {{"-sbB", "a"}, "base=B strict | a"},
        {{"--base", "--frob"}, "base=--frob |"},
        {{"--color=never", "--expand", "1000"}, "color=never expand=1000 |"},
        {{"-ub", "B"}, "base=B unused |"},
        {{"--keyword", "TR:1", "-k", "N:2", "--keyword=X:3"}, "keyword=TR:1,N:2,X:3 |"},
        {{"--", "--strict", "-b"}, "| --strict -b"},
        {{"-", "--strict"}, "strict | -"},
    };
    for (const auto& [words, expected] : cases) EXPECT_EQ(parsed(words), expected) << expected;
}

TEST(Options, NamesWrongUsage) {
    // `--base --strict` is refused since the next word is a known option. 1001 is just past the
    // inclusive limit of 1000, and 13 lies within it, so only the custom rule refuses it. A repeat
    // counts across spellings, as in `-s --strict`. A near miss gets a suggestion; `blue` is near
    // nothing and gets none.
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--frob", "a"}, "error: unknown option '--frob'"},
        {{"--frob=1"}, "error: unknown option '--frob'"},
        {{"-x"}, "error: unknown option '-x'"},
        {{"-sx"}, "error: unknown option '-x'"},
        {{"--bas", "B"}, "error: unknown option '--bas' (did you mean '--base'?)"},
        {{"--sritct"}, "error: unknown option '--sritct' (did you mean '--strict'?)"},
        {{"--base", "--strict"}, "error: option '--base' needs a value, and '--strict' is an option"},
        {{"--base", "-s"}, "error: option '--base' needs a value, and '-s' is an option"},
        {{"--base="}, "error: option '--base' needs a file name, not ''"},
        {{"--color", "alwyas"}, "error: option '--color' takes auto, always or never, not 'alwyas' (did you mean 'always'?)"},
        {{"--color=blue"}, "error: option '--color' takes auto, always or never, not 'blue'"},
        {{"--expand=1001"}, "error: option '--expand' takes a whole number from 0 to 1000, not '1001'"},
        {{"--expand=-1"}, "error: option '--expand' takes a whole number from 0 to 1000, not '-1'"},
        {{"--expand", "12a"}, "error: option '--expand' takes a whole number from 0 to 1000, not '12a'"},
        {{"--expand=x"}, "error: option '--expand' takes a whole number from 0 to 1000, not 'x'"},
        {{"-u"}, "error: option '--unused' needs --base"},
        {{"--expand", "13"}, "error: option '--expand': 13 is unlucky"},
        {{"a", "--base"}, "error: option '--base' needs a value"},
        {{"-b"}, "error: option '--base' needs a value"},
        {{"--strict=yes"}, "error: option '--strict' takes no value"},
        {{"--base", "A", "--base=B"}, "error: option '--base' is given more than once"},
        {{"-s", "--strict"}, "error: option '--strict' is given more than once"},
    };
    for (const auto& [words, expected] : cases) EXPECT_EQ(parsed(words), expected) << expected;
}

// An option added to a verb under a name or letter it already has would never be reached.
TEST(Options, NoVerbHasTwoOptionsOfOneSpelling) {
    // The pointers are used after the loop that collects them, so the verbs must outlive it.
    // Subverbs are listed under both names, such as `po import`, and checked on their own.
    std::vector<std::pair<std::string, const tool::Verb*>> all;
    for (const auto& verb : tool::verbs()) {
        all.push_back({std::string(verb.name), &verb});
        for (const auto& subverb : verb.subverbs) all.push_back({std::string(verb.name) + " " + std::string(subverb.name), &subverb});
    }
    for (const auto& [name, verb] : all) {
        const auto options = tool::optionsOf(*verb);
        for (std::size_t i = 0; i < options.size(); ++i) {
            EXPECT_FALSE(options[i].help.empty()) << name << " --" << options[i].name;
            // Starting at `i + 1` compares each pair once and never an option with itself.
            for (std::size_t j = i + 1; j < options.size(); ++j) {
                EXPECT_NE(options[i].name, options[j].name) << name;
                // Letter 0 means that the option has no short form, so two such options do not
                // clash.
                EXPECT_TRUE(options[i].letter == 0 || options[i].letter != options[j].letter) << name;
            }
        }
    }
}

}  // namespace
}  // namespace hshtab::testing
