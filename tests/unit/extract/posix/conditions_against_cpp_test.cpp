// #if decided as the C preprocessor of the machine decides it, on generated expressions:
// each one's branch, and which ones it refuses, must be the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "extract/rc_conditions.h"
#include "support/process.h"
#include "support/test_files.h"
#include "unit/extract/condition_cases.h"

namespace hshtab::testing {
namespace {

// Writes one script, the shared macros followed by 400 groups of #if, label, #else, label and
// #endif, and has it decided twice: by ConditionalGroups in this process and by the installed cpp
// run on a temporary file. Both sides reduce to an Outcome, the labels that survived and the lines
// refused, so the two compare directly. The comparison works by position, which needs each group
// to leave exactly one label on either side, even when its condition is refused.
constexpr const char* kPreprocessor = "/usr/bin/cpp";

// The seed is fixed, so one build repeats its expressions. Another compiler or standard library
// may make different ones, since neither the order in which the operands of + are evaluated nor
// the distribution's algorithm is specified.
class ExpressionMaker {
public:
    explicit ExpressionMaker(unsigned seed) : random_(seed) {}

    std::string make(int depth) {
        // Depth 0 forces an atom, which ends the recursion; above it one call in four stops early.
        if (depth == 0 || pick(4) == 0) return pickOf(kAtoms);
        const auto inner = [&] { return make(depth - 1); };
        // Half of the picks fall to the binary default. Operands get no brackets of their own, so
        // precedence is tested too: "1 - 2" and "3" joined by "*" read as 1 - (2 * 3).
        switch (pick(12)) {
        case 0: return pickOf(kUnary) + " " + inner();
        case 1: return "( " + inner() + " )";
        case 2: return inner() + " ? " + inner() + " : " + inner();
        case 3: return pickOf(kCalls) + "(" + inner() + ")";
        case 4: return "G(" + inner() + ", " + inner() + ")";
        case 5: return "V(" + inner() + ", " + inner() + ")";
        default: return inner() + " " + pickOf(kBinary) + " " + inner();
        }
    }

private:
    static inline const std::vector<std::string> kAtoms = {
        "0", "1", "2", "3", "7", "10", "63", "64", "65", "100", "0u", "1u", "3U", "077", "0x10", "5L", "2ull",
        "0x7FFFFFFFFFFFFFFF", "0xFFFFFFFFFFFFFFFF", "9223372036854775807", "0x8000000000000000",
        "18446744073709551615u", "'A'", "'\\xff'", "TWO", "NEG", "UONE", "BIG", "SELF", "PING", "UNDEFINED",
        "defined TWO", "defined(UNDEFINED)", "defined SELF", "CAT(1, 2)", "CAT(0x, 1F)", "EMPTY 1", "H(2)",
        "APPLY(F, 3)", "F"};
    static inline const std::vector<std::string> kUnary = {"-", "+", "~", "!"};
    static inline const std::vector<std::string> kCalls = {"F", "ID", "H"};
    static inline const std::vector<std::string> kBinary = {"*", "/", "%", "+", "-", "<<", ">>", "<", ">", "<=",
                                                            ">=", "==", "!=", "&", "^", "|", "&&", "||"};

    // Gives 0 to n - 1; n must not be 0, as n - 1 would wrap round.
    unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random_); }
    const std::string& pickOf(const std::vector<std::string>& from) { return from[pick(unsigned(from.size()))]; }

    std::mt19937 random_;
};

struct Outcome {
    std::vector<std::string> branches;  // "R<i> 1" where #if i was taken, else "R<i> 0"
    std::set<std::size_t> refused;      // the lines of the conditions refused
};

Outcome decideHere(const std::vector<std::string>& script) {
    Outcome outcome;
    extract::ConditionalGroups groups;
    for (std::size_t i = 0; i < script.size(); ++i) {
        // Lines count from 1, as in cpp's messages. A fault is noted and reading goes on, so later
        // groups are still decided.
        if (groups.directive(script[i], i + 1) != extract::ConditionFault::none) outcome.refused.insert(i + 1);
        const bool isBranch = !script[i].starts_with('#');
        if (isBranch && groups.active()) outcome.branches.push_back(script[i]);
    }
    return outcome;
}

Outcome decideByPreprocessor(const std::vector<std::string>& script) {
    TempDir dir;
    const std::string path = dir.file("conditions.h");
    std::string text;
    for (const auto& line : script) text += line + "\n";
    writeFile(path, text);
    // Errors within a macro's expansion told at the line of the #if, not of the #define.
    const auto run = runProcess(kPreprocessor, {"-P", "-w", "-ftrack-macro-expansion=0", path});
    Outcome outcome;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);)
        if (!line.empty()) outcome.branches.push_back(line);
    std::istringstream err(run.err);
    const std::string prefix = path + ":";
    // A message reads "path:21:5: error: ...", and stoul stops at the colon after 21. The set
    // merges several errors of one line.
    for (std::string line; std::getline(err, line);)
        if (line.starts_with(prefix) && line.find(" error: ") != std::string::npos)
            outcome.refused.insert(std::stoul(line.substr(prefix.size())));
    return outcome;
}

TEST(ConditionsAgainstPreprocessor, GeneratedExpressionsTakeTheSameBranches) {
    if (!std::filesystem::exists(kPreprocessor)) GTEST_SKIP() << kPreprocessor << " is not installed";
    std::vector<std::string> script;
    std::istringstream macros{std::string(kConditionMacros)};
    for (std::string line; std::getline(macros, line);) script.push_back(line);
    const std::size_t first = script.size();
    ExpressionMaker maker(20270102);
    for (int i = 0; i < 400; ++i) {
        const std::string label = "R" + std::to_string(i);
        for (std::string line : {"#if " + maker.make(4), label + " 1", std::string("#else"), label + " 0",
                                 std::string("#endif")})
            script.push_back(line);
    }
    const auto here = decideHere(script), there = decideByPreprocessor(script);
    ASSERT_EQ(here.branches.size(), 400u);
    EXPECT_EQ(here.refused, there.refused);
    // Where a condition is refused, the preprocessor's branch is what its recovery made of
    // the rest of the line; here such a condition counts as false.
    std::size_t compared = 0;
    for (std::size_t i = 0; i < 400; ++i) {
        if (there.refused.count(first + 5 * i + 1)) continue;
        EXPECT_EQ(here.branches[i], there.branches.at(i)) << script[first + 5 * i];
        ++compared;
    }
    // Keeps the test from passing on a script whose conditions are mostly refused and so never
    // compared.
    EXPECT_GT(compared, 300u);
}

}  // namespace
}  // namespace hshtab::testing
