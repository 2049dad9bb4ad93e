// The conditional groups of a resource script (#if, #ifdef, #ifndef, #elif, #else, #endif),
// decided as a resource compiler decides them with no definitions given on its command line:
// RC_INVOKED and _WIN32 are defined, so is every macro the script itself #defines (and has
// not #undef'd), and every other name is 0. Headers named by #include are not read, so their
// macros count as undefined too. Conditions are expanded and evaluated as C's preprocessor
// does (macro_expansion.h, condition_value.h). rc_lexer.h asks here whether a line is compiled.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/condition_tokens.h"

namespace hshtab::extract {

// Why a directive could not be followed. The groups stay as they were, except that a
// condition that cannot be read counts as false.
enum class ConditionFault {
    none,
    unmatched,      // #elif, #else or #endif without its #if, or #elif or #else after #else
    unreadable,     // an #if or #elif whose expression is not one
    beyondLimit,    // one whose macros expand further, or whose brackets nest deeper, than this reads
    unterminated,   // an #if without its #endif at the end of the script
};

class ConditionalGroups {
public:
    ConditionalGroups();

    // Follows one directive line, from its "#" to the end of its line (continuations and
    // comments included); a directive that is not about conditions or macros changes nothing.
    ConditionFault directive(std::string_view line, std::size_t lineNumber);
    // Whether the lines after the directives followed so far are compiled.
    bool active() const { return groups_.empty() || groups_.back().active; }
    // The line of the innermost #if that has no #endif, at the end of the script.
    std::optional<std::size_t> unterminated() const;
    // What to tell of the fault the last directive() returned, with the reason a condition
    // could not be decided (the limit it passed, the operator it lacks).
    std::string message(ConditionFault fault) const;

private:
    struct Group {
        std::size_t line;
        bool enclosingActive;  // the group around this one is compiled
        bool taken;            // one of its branches was chosen
        bool active;           // the current branch is compiled
        bool sawElse;
    };

    ConditionFault open(std::optional<bool> condition, std::size_t lineNumber);
    ConditionFault alternative(std::optional<bool> condition, bool isElse);
    std::optional<bool> evaluate(std::string_view expression);

    Macros macros_;
    std::string why_;  // why the last condition evaluated could not be decided
    ConditionFault unreadable_ = ConditionFault::unreadable;
    std::vector<Group> groups_;
};

const char* describe(ConditionFault fault);

}  // namespace hshtab::extract
