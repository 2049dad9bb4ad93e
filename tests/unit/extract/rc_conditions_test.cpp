// #if and #elif decided as C's preprocessor decides them: macros substituted as text before
// evaluation, 64-bit signed and unsigned arithmetic, and the faults named.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "extract/rc_conditions.h"
#include "unit/extract/condition_cases.h"

namespace hshtab::testing {
namespace {

struct Decision {
    std::optional<bool> taken;  // nothing when the condition is a fault
    std::string message;
};

Decision decide(std::string_view condition) {
    extract::ConditionalGroups groups;
    std::istringstream macros{std::string(kConditionMacros)};
    for (std::string line; std::getline(macros, line);) groups.directive(line, 1);
    const auto fault = groups.directive("#if " + std::string(condition), 99);
    if (fault != extract::ConditionFault::none) return {std::nullopt, groups.message(fault)};
    return {groups.active(), {}};
}

TEST(Conditions, AreDecidedOnTheMacrosTextAsCDoes) {
    const std::pair<std::string_view, bool> cases[] = {
        {"TWO * 2 == 3", true},  // 1 + 1 * 2
        {"(TWO) * 2 == 4", true},
        {"0xFFFFFFFFFFFFFFFF > 0", true},
        {"-1 < 0u", false},
        {"-1 < 0", true},
        {"NEG < UONE", false},
        {"BIG == -1", true},  // -1 becomes unsigned too
        {"18446744073709551615 == -1", true},
        {"9223372036854775807 + 1 < 0", true},  // signed, wraps as the compilers do
        {"0x8000000000000000 > 0", true},       // too large for intmax_t: unsigned
        {"(-1 >> 1) == -1 && (BIG >> 63) == 1", true},
        {"1 << 63 < 0 && (1u << 63) > 0", true},
        {"(1 << -1) == 0 && (4 >> -1) == 8", true},
        {"SELF == 2", true},  // the inner SELF is not expanded again and counts 0
        {"PING == 1", true},  // PONG + 1, PING * 3 + 1: the inner PING is 0
        {"F(TWO) == 3 && G(5, 1 + 1) == 5", true},
        {"H(1) == 4 && APPLY(ID, 7) == 7 && APPLY(F, 3) == 6", true},
        {"CAT(0x, 1F) == 31 && CAT(T, WO) == 2", true},
        {"V(0, 1) == 0", false},  // the comma operator: 0, (1 == 0)
        {"defined TWO && defined(F) && !defined UNDEFINED && !defined(EMPTY2)", true},
        {"F == 0 && UNDEFINED == 0 && EMPTY 1", true},  // F without arguments is a name
        {"1 ? 2u : -1", true},
        {"(1 ? -1 : 0u) > 0", true},  // ?: is unsigned when either branch is
        {"0 && 1 / 0", false},        // not evaluated, so no fault
        {"1 || 1 % 0", true},
        {"0 ? 1 / 0 : 5", true},
        {"'A' == 65 && '\\xff' < 0 && '\\n' == 10", true},
        {"077 == 63 && 0b101 == 5 && 10UL == 10 && 3ull == 3", true},
    };
    for (const auto& [condition, expected] : cases) {
        const auto decision = decide(condition);
        EXPECT_EQ(decision.taken, expected) << condition << ": " << decision.message;
    }
}

TEST(Conditions, FaultsNameTheirCause) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"1 / 0", "division by zero"},
        {"", "#if with no expression"},
        {"EMPTY", "#if with no expression"},
        {"1.5 > 1", "floating constant 1.5 in a condition"},
        {"08", "'08' is not an integer"},
        {"0x10000000000000000", "integer constant 0x10000000000000000 does not fit in 64 bits"},
        {"G(1)", "macro 'G' takes 2 arguments, not 1"},
        {"F(1", "the arguments of macro 'F' have no ')'"},
        {"CAT(+, /)", "pasting gives '+/', which is not one token"},
        {"defined", "'defined' needs a macro name"},
        {"(1", "'(' has no ')'"},
        {"1 ? 2", "'?' without its ':'"},
        {"1 2", "'2' is not expected here"},
        {"\"text\"", "a string cannot stand in a condition"},
    };
    for (const auto& [condition, why] : cases)
        EXPECT_EQ(decide(condition).message, "condition cannot be read (" + std::string(why) + "); its lines are left out")
            << condition;
}

// Conditions after a taken branch, or in a group not compiled, are never evaluated, so
// they hold no fault; the first one evaluated does.
TEST(Conditions, GroupsNotCompiledDecideNothing) {
    extract::ConditionalGroups groups;
    for (const std::string_view line : {"#if 1", "#elif 1 / 0", "#else", "#endif", "#if 0", "#if (", "#elif 1 / 0",
                                        "#endif"})
        EXPECT_EQ(groups.directive(line, 1), extract::ConditionFault::none) << line;
    EXPECT_EQ(groups.directive("#elif 2 + 1 / 0", 1), extract::ConditionFault::unreadable);
}

}  // namespace
}  // namespace hshtab::testing
