// Conditional groups of resource scripts; see rc_conditions.h.
#include "extract/rc_conditions.h"

#include "extract/condition_value.h"

namespace hshtab::extract {
namespace {

// Keeps a stack of open #if groups and a table of macros, both moved on by one directive line at a
// time. directive() strips the line's comments, splits off the directive's name and hands
// conditions to open() or alternative(), which set the innermost group's flags; active() then
// reads that group alone. An expression goes through evaluate(), which leaves the kind of fault
// and its reason in unreadable_ and why_ for the return value and for message(). Directives must
// therefore come in script order, and message() must be asked before the next one.
bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\n'; }

// A directive line as the preprocessor sees it: continuations joined, a block comment one
// space, a line comment gone.
std::string withoutComments(std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '\n' || line[i + 1] == '\r')) {
            // The loop's ++i then steps over the line feed itself, so neither the backslash nor
            // the line end reaches the output.
            i = line.find('\n', i);
            if (i == std::string_view::npos) break;
        } else if (line.substr(i, 2) == "//") {
            break;
        } else if (line.substr(i, 2) == "/*") {
            const auto close = line.find("*/", i + 2);
            // A comment not closed within the line drops all that follows it.
            if (close == std::string_view::npos) break;
            out += ' ';
            i = close + 1;
        } else {
            out += line[i];
        }
    }
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits "name rest" at the end of the name.
std::pair<std::string_view, std::string_view> firstName(std::string_view text) {
    text = trimmed(text);
    std::size_t end = 0;
    while (end < text.size() && isNameByte(text[end])) ++end;
    // The rest keeps its leading blank, by which C tells "F(x)" from "F (x)": "F(x) x" splits into
    // "F" and "(x) x".
    return {text.substr(0, end), text.substr(end)};
}

}  // namespace

ConditionalGroups::ConditionalGroups() {
    for (const char* name : {"RC_INVOKED", "_WIN32"}) macros_[name] = *defineMacro("1");
}

ConditionFault ConditionalGroups::directive(std::string_view line, std::size_t lineNumber) {
    // The names and operands below are views into this string, so a macro's name is copied when it
    // goes into the table.
    const std::string text = withoutComments(line);
    std::string_view rest = trimmed(text);
    if (rest.empty() || rest.front() != '#') return ConditionFault::none;
    const auto [name, operand] = firstName(rest.substr(1));
    // Cleared so that message() cannot give the reason of an earlier condition.
    why_.clear();
    unreadable_ = ConditionFault::unreadable;
    // Inside a group left out, the #if still opens a group so that its #endif finds a match; false
    // counts as decided, so no fault comes of it.
    if (name == "if") return open(active() ? evaluate(operand) : false, lineNumber);
    if (name == "ifdef" || name == "ifndef") {
        const auto macro = firstName(operand).first;
        if (macro.empty()) return open(std::nullopt, lineNumber);
        // For #ifndef the right side is false, so an undefined name, false on the left, makes the
        // condition true.
        return open((macros_.count(macro) != 0) == (name == "ifdef"), lineNumber);
    }
    if (name == "elif") {
        const bool considered = !groups_.empty() && groups_.back().enclosingActive && !groups_.back().taken;
        return alternative(considered ? evaluate(operand) : false, false);
    }
    if (name == "else") return alternative(true, true);
    if (name == "endif") {
        if (groups_.empty()) return ConditionFault::unmatched;
        groups_.pop_back();
        return ConditionFault::none;
    }
    // Conditions are followed above even in a group left out, to keep the nesting; definitions
    // there must not count.
    if (!active()) return ConditionFault::none;
    if (name == "define") {
        const auto [macro, body] = firstName(operand);
        // Without a name, or with a body defineMacro refuses, the table stays as it was, an
        // earlier definition included.
        if (auto definition = defineMacro(body); definition && !macro.empty())
            macros_[std::string(macro)] = std::move(*definition);
    } else if (name == "undef") {
        const auto macro = firstName(operand).first;
        if (const auto found = macros_.find(macro); found != macros_.end()) macros_.erase(found);
    }
    return ConditionFault::none;
}

std::optional<std::size_t> ConditionalGroups::unterminated() const {
    if (groups_.empty()) return std::nullopt;
    return groups_.back().line;
}

ConditionFault ConditionalGroups::open(std::optional<bool> condition, std::size_t lineNumber) {
    // Read before the push, after which active() would speak of the new group.
    const bool enclosing = active();
    const bool chosen = enclosing && condition.value_or(false);
    groups_.push_back({lineNumber, enclosing, chosen, chosen, false});
    // An undecided condition leaves `taken` false, so a later #else of the group is compiled.
    return condition || !enclosing ? ConditionFault::none : unreadable_;
}

ConditionFault ConditionalGroups::alternative(std::optional<bool> condition, bool isElse) {
    if (groups_.empty() || groups_.back().sawElse) return ConditionFault::unmatched;
    Group& group = groups_.back();
    group.sawElse = isElse;
    // A condition in a group not compiled, or after a taken branch, is never evaluated.
    const bool considered = group.enclosingActive && !group.taken;
    group.active = considered && condition.value_or(false);
    // Stays true once set: in #if 0, #elif 1, #else, the #elif sets it and the #else is then left
    // out.
    group.taken = group.taken || group.active;
    return condition || !considered ? ConditionFault::none : unreadable_;
}

// Only called where the condition is evaluated: a group not compiled decides nothing.
std::optional<bool> ConditionalGroups::evaluate(std::string_view expression) {
    ExpansionFault fault;
    const auto value = decideCondition(expression, macros_, fault);
    unreadable_ = fault.beyondLimit ? ConditionFault::beyondLimit : ConditionFault::unreadable;
    why_ = fault.why;
    return value;
}

std::string ConditionalGroups::message(ConditionFault fault) const {
    // An #ifdef without a name is unreadable too but leaves no reason, so it gets the general
    // text.
    if (why_.empty() || (fault != ConditionFault::unreadable && fault != ConditionFault::beyondLimit))
        return describe(fault);
    const char* what = fault == ConditionFault::unreadable ? "cannot be read" : "is beyond this reader's limit";
    return std::string("condition ") + what + " (" + why_ + "); its lines are left out";
}

const char* describe(ConditionFault fault) {
    switch (fault) {
    case ConditionFault::none: return "no fault";
    case ConditionFault::unmatched: return "#elif, #else or #endif without its #if";
    case ConditionFault::unreadable: return "condition cannot be read; its lines are left out";
    case ConditionFault::beyondLimit: return "condition is beyond the limits of this reader; its lines are left out";
    case ConditionFault::unterminated: return "#if has no #endif";
    }
    return "unknown fault";
}

}  // namespace hshtab::extract
