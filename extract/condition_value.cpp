// Values of #if expressions; see condition_value.h.
#include "extract/condition_value.h"

#include <array>
#include <climits>

namespace hshtab::extract {
namespace {

// The binary operators by precedence, from || (level 0) to * / % (level 9).
constexpr std::array<std::array<std::string_view, 4>, 10> kLevels = {{
    {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="}, {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"},
}};

std::int64_t asSigned(std::uint64_t bits) { return std::int64_t(bits); }

// Signed, like the int that C's comparisons give: (0u == 0) - 2 is -1, not a huge unsigned number.
PpValue truth(bool value) { return {value ? 1u : 0u, false}; }

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Above every base, so that the test `digitValue(c) < base` ends a number at any other byte.
    return 99;
}

// u, l, ll and their mixtures (never "lL"), without case; `isUnsigned` when a u is there.
bool isIntegerSuffix(std::string_view suffix, bool& isUnsigned) {
    isUnsigned = false;
    if (!suffix.empty() && (suffix.front() == 'u' || suffix.front() == 'U')) {
        isUnsigned = true;
        suffix.remove_prefix(1);
    } else if (!suffix.empty() && (suffix.back() == 'u' || suffix.back() == 'U')) {
        isUnsigned = true;
        suffix.remove_suffix(1);
    }
    return suffix.empty() || suffix == "l" || suffix == "L" || suffix == "ll" || suffix == "LL";
}

// C++ leaves a shift by 64 or more undefined, so those counts are answered apart: 0, or all ones
// for a negative value shifted right. Otherwise a right shift keeps the sign: -8 >> 1 is -4.
PpValue shifted(PpValue a, std::uint64_t by, bool left) {
    if (left) return {by >= 64 ? 0 : a.bits << by, a.isUnsigned};
    const bool negative = !a.isUnsigned && asSigned(a.bits) < 0;
    if (by >= 64) return {negative ? ~std::uint64_t(0) : 0, a.isUnsigned};
    return {negative ? std::uint64_t(asSigned(a.bits) >> by) : a.bits >> by, a.isUnsigned};
}

}  // namespace

// Keeps the first fault only, as later ones merely follow from it. Moving to the end of the tokens
// makes every further accept() fail, so the recursion unwinds without reading on, and callers can
// return the zero value at once.
PpValue ConditionValue::fail(std::string why, bool beyondLimit) {
    if (fault_.why.empty()) fault_ = {std::move(why), beyondLimit};
    at_ = tokens_.size();
    return {};
}

std::optional<PpValue> ConditionValue::value() {
    if (tokens_.empty()) fail("#if with no expression");
    const PpValue result = comma();
    // Catches what the grammar left over, such as the second number of "1 2". After a fault
    // nothing is left, so this adds no second message.
    if (at_ < tokens_.size()) fail("'" + tokens_[at_].text + "' is not expected here");
    if (!fault_.why.empty()) return std::nullopt;
    return result;
}

bool ConditionValue::accept(std::string_view punctuator) {
    if (at_ >= tokens_.size() || !tokens_[at_].is(punctuator)) return false;
    ++at_;
    return true;
}

// Brackets, ?: and unary operators nest by recursion; a bound keeps a hostile line from
// exhausting the stack, far above what any script writes.
bool ConditionValue::nested() {
    // conditional() and unary() both count, so a pair of brackets costs two levels: a number
    // within 127 pairs reaches exactly 256, and one more pair is refused.
    if (nesting_ < kMaxNesting) return true;
    fail("brackets and operators nest deeper than " + std::to_string(kMaxNesting), true);
    return false;
}

PpValue ConditionValue::comma() {
    PpValue value = conditional();
    while (accept(",")) value = conditional();
    return value;
}

PpValue ConditionValue::conditional() {
    if (!nested()) return {};
    ++nesting_;
    PpValue value = binary(0);
    if (accept("?")) {
        const bool taken = value.bits != 0;
        // Both branches are always parsed, since at_ has to get past them; the counter only
        // silences a division by zero in the one not taken. It is a count, not a flag, because
        // such operands nest: 1 ? 2 : 1/0 is 2.
        unevaluated_ += !taken;
        const PpValue then = comma();
        unevaluated_ -= !taken;
        if (!accept(":")) return fail("'?' without its ':'");
        unevaluated_ += taken;
        // Recursion here groups a chain to the right: a ? b : c ? d : e reads as a ? b : (c ? d :
        // e).
        const PpValue otherwise = conditional();
        unevaluated_ -= taken;
        // The branch not taken still has a say in the type: (1 ? -1 : 0u) < 0 is false, as the
        // result is unsigned.
        value = {taken ? then.bits : otherwise.bits, then.isUnsigned || otherwise.isUnsigned};
    }
    --nesting_;
    return value;
}

// Operands come from the next level, which binds tighter, so in 1 + 2 * 3 the right side of + is
// already 6. The loop groups equal operators to the left: 10 - 4 - 3 is 3.
PpValue ConditionValue::binary(int level) {
    if (level == int(kLevels.size())) return unary();
    PpValue left = binary(level + 1);
    for (;;) {
        std::string_view op;
        for (const auto candidate : kLevels[std::size_t(level)])
            if (!candidate.empty() && accept(candidate)) op = candidate;
        if (op.empty()) return left;
        // The right side of && and || is not evaluated once the left decides.
        const bool decided = (op == "&&" && left.bits == 0) || (op == "||" && left.bits != 0);
        // The right side is parsed all the same, to move at_ past it: 0 && 1/0 is 0 without a
        // fault.
        unevaluated_ += decided;
        const PpValue right = binary(level + 1);
        unevaluated_ -= decided;
        left = apply(std::string(op), left, right);
    }
}

// Works on the raw 64 bits: sums, differences and products wrap modulo 2^64 and have the same bits
// signed or unsigned, which also avoids signed overflow. Only order, right shift and division need
// to know the sign.
PpValue ConditionValue::apply(const std::string& op, PpValue a, PpValue b) {
    const bool isUnsigned = a.isUnsigned || b.isUnsigned;
    const auto x = a.bits, y = b.bits;
    const bool below = isUnsigned ? x < y : asSigned(x) < asSigned(y);
    if (op == "||") return truth(x || y);
    if (op == "&&") return truth(x && y);
    if (op == "==") return truth(x == y);
    if (op == "!=") return truth(x != y);
    if (op == "<") return truth(below);
    if (op == ">=") return truth(!below);
    if (op == ">") return truth(x != y && !below);
    if (op == "<=") return truth(x == y || below);
    if (op == "<<" || op == ">>") {
        // A shift takes the type of its left operand; a negative count shifts the other way.
        const bool negative = !b.isUnsigned && asSigned(y) < 0;
        // 8 << -1 has y = 2^64 - 1, so the count becomes 0 - y = 1, the direction turns, and the
        // result is 4.
        return shifted(a, negative ? 0 - y : y, (op == "<<") != negative);
    }
    if (op == "|") return {x | y, isUnsigned};
    if (op == "^") return {x ^ y, isUnsigned};
    if (op == "&") return {x & y, isUnsigned};
    if (op == "+") return {x + y, isUnsigned};
    if (op == "-") return {x - y, isUnsigned};
    if (op == "*") return {x * y, isUnsigned};
    // Only / and % get this far. In an operand that is not evaluated the result is 0, but it keeps
    // its type for the operators around it.
    if (y == 0) return unevaluated_ ? PpValue{0, isUnsigned} : fail("division by zero");
    if (isUnsigned) return {op == "/" ? x / y : x % y, true};
    // This quotient, 2^63, does not fit and would be undefined in C++; it wraps to INT64_MIN, with
    // remainder 0.
    if (asSigned(x) == INT64_MIN && asSigned(y) == -1) return {op == "/" ? x : 0, false};
    return {std::uint64_t(op == "/" ? asSigned(x) / asSigned(y) : asSigned(x) % asSigned(y)), false};
}

PpValue ConditionValue::unary() {
    if (!nested()) return {};
    ++nesting_;
    PpValue value;
    // "~", "-" and "+" keep the operand's type, so -1u is 2^64 - 1, while "!" gives a signed 0 or
    // 1. "--1" is refused, since the tokenizer makes "--" one token; "- -1" is 1.
    if (accept("!")) value = truth(unary().bits == 0);
    else if (accept("~")) value = unary(), value.bits = ~value.bits;
    else if (accept("-")) value = unary(), value.bits = 0 - value.bits;
    else if (accept("+")) value = unary();
    else value = primary();
    --nesting_;
    return value;
}

PpValue ConditionValue::primary() {
    if (at_ >= tokens_.size()) return fail("the condition ends where an operand belongs");
    if (accept("(")) {
        const PpValue inner = comma();
        return accept(")") ? inner : fail("'(' has no ')'");
    }
    const PpToken& token = tokens_[at_++];
    switch (token.kind) {
    case PpKind::number: return number(token.text);
    case PpKind::character: return character(token.text);
    case PpKind::name: return {0, false};  // a name no macro replaced
    case PpKind::string: return fail("a string cannot stand in a condition");
    default: return fail("'" + token.text + "' is not expected here");
    }
}

PpValue ConditionValue::number(const std::string& text) {
    int base = 10;
    std::size_t at = 0;
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) base = 16, at = 2;
    else if (text.size() > 1 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) base = 2, at = 2;
    else if (text[0] == '0') base = 8;
    const std::size_t first = at;
    std::uint64_t value = 0;
    bool tooLarge = false;
    for (; at < text.size() && digitValue(text[at]) < base; ++at) {
        const auto digit = std::uint64_t(digitValue(text[at]));
        // Tested before the product can wrap. For 18446744073709551616 the last step has value
        // 1844674407370955161 and digit 6; (UINT64_MAX - 6) / 10 is one less, so it is too large.
        // With a last digit 5 it just fits.
        tooLarge = tooLarge || value > (UINT64_MAX - digit) / std::uint64_t(base);
        value = value * std::uint64_t(base) + digit;
    }
    bool isUnsigned = false;
    // Refuses "0x" without digits, and "08", where the octal digits end before the 8 and "8" is no
    // suffix. Octal needs no digit check, as its leading 0 is one.
    if ((base != 8 && at == first) || !isIntegerSuffix(std::string_view(text).substr(at), isUnsigned)) {
        // In hexadecimal e is a digit, so only "." or p marks a floating constant there.
        const bool floating = base != 2 && text.find_first_of(base == 16 ? ".pP" : ".eE") != std::string::npos;
        return fail(floating ? "floating constant " + text + " in a condition" : "'" + text + "' is not an integer");
    }
    if (tooLarge) return fail("integer constant " + text + " does not fit in 64 bits");
    // A constant above INT64_MAX is unsigned even without a u, so -9223372036854775808 < 0 is
    // false.
    return {value, isUnsigned || value > std::uint64_t(INT64_MAX)};
}

// 'a', '\n', '\x41', '\101': the value of a char, which is signed as on x86; more than one
// character is the multi-character constant compilers make of it.
PpValue ConditionValue::character(const std::string& text) {
    std::string_view body(text);
    // Drops a prefix such as L together with the opening quote; the tokenizer made sure that the
    // closing one is there.
    body = body.substr(body.find('\'') + 1);
    body.remove_suffix(1);
    std::uint64_t value = 0;
    std::size_t count = 0;
    for (std::size_t at = 0; at < body.size(); ++count) {
        unsigned c = static_cast<unsigned char>(body[at++]);
        if (c == '\\' && at < body.size()) {
            const char e = body[at++];
            static constexpr std::string_view kEscapes = "n\nt\tr\ra\ab\bf\fv\ve\x1b";
            // Letters stand at even places, each followed by its value; a match at an odd place is
            // a value, not an escape letter.
            if (const auto found = kEscapes.find(e); found != std::string_view::npos && found % 2 == 0) {
                c = static_cast<unsigned char>(kEscapes[found + 1]);
            } else if (e == 'x') {
                // Takes every hex digit that follows but keeps the low byte: '\x141' is 0x41.
                for (c = 0; at < body.size() && digitValue(body[at]) < 16; ++at) c = (c << 4 | unsigned(digitValue(body[at]))) & 0xFF;
            } else if (e >= '0' && e <= '7') {
                c = unsigned(e - '0');
                for (int n = 0; n < 2 && at < body.size() && digitValue(body[at]) < 8; ++n, ++at)
                    c = (c << 3 | unsigned(digitValue(body[at]))) & 0xFF;
            } else {
                c = static_cast<unsigned char>(e);
            }
        }
        // Each character moves the earlier ones up a byte, and only the last four remain: 'ab' is
        // 0x6162, or 24930.
        value = (value << 8 | c) & 0xFFFFFFFF;
    }
    if (count == 0) return fail("empty character constant");
    // The sign of the byte is spread over 64 bits: '\377' is -1.
    if (count == 1) return {std::uint64_t(std::int64_t(std::int8_t(value))), false};
    return {std::uint64_t(std::int64_t(std::int32_t(std::uint32_t(value)))), false};
}

std::optional<bool> decideCondition(std::string_view expression, const Macros& macros, ExpansionFault& fault) {
    MacroExpansion expansion(macros);
    PpTokens expanded;
    if (!expansion.expand(tokenize(expression), expanded)) {
        fault = expansion.fault();
        return std::nullopt;
    }
    // `condition` refers to `expanded`, which must outlive it.
    ConditionValue condition(expanded);
    const auto value = condition.value();
    if (!value) fault = condition.fault();
    if (!value) return std::nullopt;
    return value->bits != 0;
}

}  // namespace hshtab::extract
