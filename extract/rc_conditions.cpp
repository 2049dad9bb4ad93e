// Conditional groups of resource scripts; see rc_conditions.h.
#include "extract/rc_conditions.h"

#include <cstdint>

namespace hshtab::extract {
namespace {

// Decides which lines of a resource script are compiled, from its directives handed over one at a
// time in script order. directive() strips comments, splits off the directive's name, and then
// either moves the stack of open groups or changes the macro table. The expression of an #if or
// #elif goes through evaluate() to Expression, which computes while it parses and looks names up
// in that same table, so a #define must have been followed before a condition that uses it. The
// answer is read from the top of the stack, where each group noted at its opening whether the one
// around it was active.
bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\n'; }

// A directive line as the preprocessor sees it: continuations joined, a block comment one
// space, a line comment gone.
std::string withoutComments(std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '\n' || line[i + 1] == '\r')) {
            // Lands on the line feed, which the loop's ++i then passes, so nothing stands in for
            // the continuation: "DEF\" followed by "INED" gives DEFINED.
            i = line.find('\n', i);
            if (i == std::string_view::npos) break;
        } else if (line.substr(i, 2) == "//") {
            break;
        } else if (line.substr(i, 2) == "/*") {
            const auto close = line.find("*/", i + 2);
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
    // The rest keeps its leading blanks, because directive() tells "F(x)" from "A (1)" by whether
    // the bracket touches the name. The name is empty when the text starts with any other byte.
    return {text.substr(0, end), text.substr(end)};
}

using Macros = std::map<std::string, std::string, std::less<>>;

// The value of an #if expression: the operators of C's preprocessor over 64-bit integers,
// "defined", names replaced by their macros' values. Nothing when it is not an expression.
class Expression {
public:
    // `expansions` is the number of macros the whole condition may still expand.
    Expression(std::string_view text, const Macros& macros, int depth, std::size_t& expansions)
        : text_(text), macros_(macros), depth_(depth), expansions_(expansions) {}

    std::optional<std::int64_t> value() {
        const auto result = conditional();
        skipBlanks();
        // Text left over makes the whole condition unreadable, so "1 2" is no value rather than 1.
        if (!result || at_ != text_.size()) return std::nullopt;
        return result;
    }

private:
    // Macros that name each other stop here rather than recurse without end.
    static constexpr int kMaxDepth = 32;
    // Counted in both conditional() and unary(), so each bracket costs two: a number inside 127
    // brackets sits at level 256 and is read, one more bracket is refused.
    static constexpr int kMaxNesting = 256;
    using Value = std::optional<std::int64_t>;

    Value conditional() {
        // Returning without the decrement does no harm, since a missing value is passed up through
        // every caller and ends the reading.
        if (++nesting_ > kMaxNesting) return std::nullopt;
        const Value value = conditionalOperand();
        --nesting_;
        return value;
    }

    Value conditionalOperand() {
        const Value condition = binary(0);
        if (!condition || !accept("?")) return condition;
        // Both branches are parsed whichever is chosen, because at_ has to move past them. An
        // unreadable branch therefore spoils the condition even when the other one is picked.
        const Value then = conditional();
        if (!then || !accept(":")) return std::nullopt;
        const Value otherwise = conditional();
        if (!otherwise) return std::nullopt;
        return *condition ? then : otherwise;
    }

    // Binary operators by precedence, from || (level 0) to * / % (level 9).
    Value binary(int level) {
        static constexpr std::string_view levels[][4] = {
            {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"<<", ">>"}, {"+", "-"},
            {"*", "/", "%"}};
        if (level == 10) return unary();
        // Operands come from the next tighter level and the loop folds them from the left: 10 - 4
        // - 3 becomes 6 - 3, then 3. Parsing the right side at the same level would give 10 - 1.
        Value left = binary(level + 1);
        while (left) {
            std::string_view op;
            // Levels with fewer than four operators are padded with empty entries, which are
            // passed over: accept() would take an empty one without moving. Once op is set, no
            // further candidate is tried.
            for (const auto candidate : levels[level])
                if (!candidate.empty() && !op.size() && accept(candidate, candidate == "|" || candidate == "&"))
                    op = candidate;
            if (op.empty()) return left;
            const Value right = binary(level + 1);
            if (!right) return std::nullopt;
            left = apply(op, *left, *right);
        }
        return left;
    }

    static Value apply(std::string_view op, std::int64_t a, std::int64_t b) {
        // Sums, products and left shifts go through unsigned numbers, where overflow wraps instead
        // of being undefined. Shift counts are cut to 0..63, so 1 << 64 is 1 << 0, which is 1.
        const auto ua = std::uint64_t(a), ub = std::uint64_t(b);
        if (op == "||") return a || b;
        if (op == "&&") return a && b;
        if (op == "|") return a | b;
        if (op == "^") return a ^ b;
        if (op == "&") return a & b;
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<=") return a <= b;
        if (op == ">=") return a >= b;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<<") return std::int64_t(ua << (ub & 63));
        if (op == ">>") return a >> (ub & 63);
        if (op == "+") return std::int64_t(ua + ub);
        if (op == "-") return std::int64_t(ua - ub);
        if (op == "*") return std::int64_t(ua * ub);
        // Both sides of && || ?: are computed here; a valid script divides by zero only
        // where the preprocessor does not evaluate, so that counts 0.
        if (b == 0) return 0;
        // The quotient of this one pair does not fit 64 bits, and the division itself would be
        // undefined in C++.
        if (a == INT64_MIN && b == -1) return op == "/" ? a : 0;
        return op == "/" ? a / b : a % b;
    }

    Value unary() {
        // Brackets, ?: and unary operators nest by recursion; a bound keeps a hostile line
        // from exhausting the stack, far above what any script writes.
        if (++nesting_ > kMaxNesting) return std::nullopt;
        const Value value = unaryOperand();
        --nesting_;
        return value;
    }

    Value unaryOperand() {
        if (accept("!")) return map(unary(), [](std::int64_t v) { return std::int64_t(!v); });
        if (accept("~")) return map(unary(), [](std::int64_t v) { return ~v; });
        // Subtracting as unsigned lets the smallest 64-bit number negate to itself without signed
        // overflow.
        if (accept("-")) return map(unary(), [](std::int64_t v) { return std::int64_t(0 - std::uint64_t(v)); });
        if (accept("+")) return unary();
        return primary();
    }

    template <typename F>
    static Value map(Value v, F f) {
        return v ? Value(f(*v)) : std::nullopt;
    }

    Value primary() {
        skipBlanks();
        if (accept("(")) {
            // Starts again at the loosest level, so a bracket can hold a ?: of its own.
            const Value inner = conditional();
            return inner && accept(")") ? inner : std::nullopt;
        }
        if (at_ < text_.size() && isDigit(text_[at_])) return number();
        const auto name = readName();
        if (name.empty()) return std::nullopt;
        if (name == "defined") return definedOperand();
        // Tested before the macro table, so a name followed by a bracket counts 0 whether or not
        // it is defined.
        if (accept("(")) return skipArguments() ? Value(0) : std::nullopt;  // a function-like macro: not expanded
        const auto macro = macros_.find(name);
        if (macro == macros_.end()) return 0;
        // Gives up on the condition instead of taking the name as 0. With "#define A A", 32
        // expansions are made and the next one is refused.
        if (depth_ >= kMaxDepth || expansions_ == 0) return std::nullopt;
        --expansions_;
        // A macro defined without a body counts 0 in arithmetic, although "defined" still finds
        // it.
        if (trimmed(macro->second).empty()) return 0;
        // The body is parsed as a complete expression with a fresh nesting count, while the budget
        // of expansions is shared by reference.
        return Expression(macro->second, macros_, depth_ + 1, expansions_).value();
    }

    Value definedOperand() {
        const bool parenthesized = accept("(");
        // The name is read straight from the text and not expanded, so only its presence in the
        // table matters.
        const auto name = readName();
        if (name.empty() || (parenthesized && !accept(")"))) return std::nullopt;
        return macros_.count(name) != 0;
    }

    bool skipArguments() {
        // Starts at 1 for the bracket the caller has taken. In "F(1, (2))" the depth goes to 2,
        // back to 1, and reaches 0 at the last bracket.
        for (int depth = 1; at_ < text_.size(); ++at_) {
            if (text_[at_] == '(') ++depth;
            if (text_[at_] == ')' && --depth == 0) {
                ++at_;
                return true;
            }
        }
        return false;
    }

    Value number() {
        std::uint64_t value = 0;
        int base = 10;
        if (text_.substr(at_, 2) == "0x" || text_.substr(at_, 2) == "0X") {
            base = 16;
            at_ += 2;
        } else if (text_[at_] == '0') {
            // The leading 0 stays in the text and is read as an octal digit, so a plain "0" is 0
            // and "010" is 8.
            base = 8;
        }
        std::size_t digits = 0;
        for (; at_ < text_.size(); ++at_, ++digits) {
            const char c = text_[at_];
            const int d = isDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
            // A digit too large for the base ends the loop, and the check after the suffixes then
            // refuses it: "08" and "12ab" have no value.
            if (d >= base) break;
            value = value * std::uint64_t(base) + std::uint64_t(d);
        }
        if (base == 16 && digits == 0) return std::nullopt;
        while (at_ < text_.size() && (text_[at_] == 'u' || text_[at_] == 'U' || text_[at_] == 'l' || text_[at_] == 'L')) ++at_;
        if (at_ < text_.size() && isNameByte(text_[at_])) return std::nullopt;
        return std::int64_t(value);
    }

    std::string_view readName() {
        skipBlanks();
        const std::size_t start = at_;
        // Returns without moving, so an empty result tells the caller that no name starts here.
        if (at_ < text_.size() && isDigit(text_[at_])) return {};
        while (at_ < text_.size() && isNameByte(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    // Takes `op` when it comes next; `single` refuses the first half of "||" or "&&".
    bool accept(std::string_view op, bool single = false) {
        skipBlanks();
        if (text_.substr(at_, op.size()) != op) return false;
        // Tighter levels see the text first: in "1 || 0" the level of "|" would otherwise take
        // half of the "||".
        if (single && at_ + 1 < text_.size() && text_[at_ + 1] == op[0]) return false;
        if ((op == "<" || op == ">") && at_ + 1 < text_.size() && (text_[at_ + 1] == op[0] || text_[at_ + 1] == '='))
            return false;
        if (op == "!" && at_ + 1 < text_.size() && text_[at_ + 1] == '=') return false;
        at_ += op.size();
        return true;
    }

    void skipBlanks() {
        while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
    }

    // Not owned: the condition's text or a macro's body, which must stay unchanged while this
    // object reads it.
    std::string_view text_;
    std::size_t at_ = 0;
    const Macros& macros_;
    int depth_;
    std::size_t& expansions_;
    int nesting_ = 0;
};

}  // namespace

ConditionalGroups::ConditionalGroups() : macros_{{"RC_INVOKED", "1"}, {"_WIN32", "1"}} {}

ConditionFault ConditionalGroups::directive(std::string_view line, std::size_t lineNumber) {
    // The names and operands below are views into this string, so it has to live to the end of the
    // call.
    const std::string text = withoutComments(line);
    std::string_view rest = trimmed(text);
    if (rest.empty() || rest.front() != '#') return ConditionFault::none;
    const auto [name, operand] = firstName(rest.substr(1));
    if (name == "if") return open(evaluate(operand), lineNumber);
    if (name == "ifdef" || name == "ifndef") {
        const auto macro = firstName(operand).first;
        // The group is opened even without a name, so that its #endif still finds a partner.
        if (macro.empty()) return open(std::nullopt, lineNumber);
        // For #ifndef of an undefined name both sides are false, which makes them equal and the
        // condition true.
        return open((macros_.count(macro) != 0) == (name == "ifdef"), lineNumber);
    }
    // The expression is read even after a branch was taken; alternative() then drops both its
    // value and its fault.
    if (name == "elif") return alternative(evaluate(operand), false);
    if (name == "else") return alternative(true, true);
    if (name == "endif") {
        if (groups_.empty()) return ConditionFault::unmatched;
        groups_.pop_back();
        return ConditionFault::none;
    }
    // Comes after the conditional directives, which must be counted in skipped groups too, and
    // before #define and #undef, which must have no effect there.
    if (!active()) return ConditionFault::none;
    if (name == "define") {
        const auto [macro, body] = firstName(operand);
        // A function-like macro is defined, and counts 0 where it stands in a condition.
        if (!macro.empty()) macros_[std::string(macro)] = body.starts_with('(') ? std::string() : std::string(body);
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
    const bool enclosing = active();
    const bool chosen = enclosing && condition.value_or(false);
    // Starting `taken` as `chosen` is what lets a later #elif or #else be picked when this
    // condition is false or unreadable.
    groups_.push_back({lineNumber, enclosing, chosen, chosen, false});
    return condition || !enclosing ? ConditionFault::none : ConditionFault::unreadable;
}

ConditionFault ConditionalGroups::alternative(std::optional<bool> condition, bool isElse) {
    // Leaves the group untouched, so after a second #else the first one still decides which lines
    // are compiled.
    if (groups_.empty() || groups_.back().sawElse) return ConditionFault::unmatched;
    Group& group = groups_.back();
    group.sawElse = isElse;
    // A condition in a group not compiled, or after a taken branch, is never evaluated.
    const bool considered = group.enclosingActive && !group.taken;
    group.active = considered && condition.value_or(false);
    // Stays true once set: for #if 0, #elif 1, #else the active flag goes false, true, false.
    group.taken = group.taken || group.active;
    return condition || !considered ? ConditionFault::none : ConditionFault::unreadable;
}

std::optional<bool> ConditionalGroups::evaluate(std::string_view expression) const {
    if (trimmed(expression).empty()) return std::nullopt;
    // Macros whose bodies name others twice would double the work at each level.
    std::size_t expansions = 4096;
    const auto value = Expression(expression, macros_, 0, expansions).value();
    if (!value) return std::nullopt;
    return *value != 0;
}

const char* describe(ConditionFault fault) {
    switch (fault) {
    case ConditionFault::none: return "no fault";
    case ConditionFault::unmatched: return "#elif, #else or #endif without its #if";
    case ConditionFault::unreadable: return "condition cannot be read; its lines are left out";
    case ConditionFault::unterminated: return "#if has no #endif";
    }
    return "unknown fault";
}

}  // namespace hshtab::extract
