// hshtab_plural.hpp: the plural rules of languages and the key convention of plural forms,
// shared by the C++ interface (hshtab.hpp) and the translation workflow. C++17, header only.
//
// Key convention: a text with plural forms is stored as ordinary entries. Form 0 lives under
// the key itself, so getString and Table::text still find it; form N (N >= 1) under the key
// followed by "[N]", the way a PO file numbers msgstr[N]:
//
//     $$IDS_FILES_COPIED=%d soubor zkopírován
//     $$IDS_FILES_COPIED[1]=%d soubory zkopírovány
//     $$IDS_FILES_COPIED[2]=%d souborů zkopírováno
//
// The rule of a language picks the form for a count exactly as gettext's Plural-Forms
// expression for that language does (the expression is kept here too, for PO headers). A
// language is named by its primary language identifier, the low 10 bits of a LANGID, as a
// table's LS_USPRIMARYLANGUAGE entry names it; a number without a rule of its own, or no
// number, takes gettext's own default, two forms with "n != 1".
//
// A translation may carry a rule of its own, as a gettext catalog does: the table's
// LS_PLURALFORMS entry holds the text of a PO header's Plural-Forms field,
// "nplurals=N; plural=EXPR;", which OwnRule reads and evaluates as gettext does.
#ifndef HSHTAB_PLURAL_HPP
#define HSHTAB_PLURAL_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hshtab {
namespace plural {

struct Rule {
    int forms;                              // nplurals
    const char* expression;                 // the value of a PO header's Plural-Forms field
    int (*choose)(unsigned long long n);    // the form for n, 0 <= form < forms
};

namespace detail {

using N = unsigned long long;
inline int onlyOne(N) { return 0; }
inline int notOne(N n) { return n != 1; }
inline int aboveOne(N n) { return n > 1; }
inline int icelandic(N n) { return n % 10 != 1 || n % 100 == 11; }
inline int macedonian(N n) { return n % 10 == 1 && n % 100 != 11 ? 0 : 1; }
inline int filipino(N n) { return n == 1 || n == 2 || n == 3 || (n % 10 != 4 && n % 10 != 6 && n % 10 != 9) ? 0 : 1; }
inline int latvian(N n) { return n % 10 == 1 && n % 100 != 11 ? 0 : n != 0 ? 1 : 2; }
inline int oneTwoOther(N n) { return n == 1 ? 0 : n == 2 ? 1 : 2; }
inline int romanian(N n) { return n == 1 ? 0 : (n == 0 || (n % 100 > 0 && n % 100 < 20)) ? 1 : 2; }
inline bool endsInTwoToFour(N n) { return n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20); }
inline int lithuanian(N n) {
    return n % 10 == 1 && n % 100 != 11 ? 0 : n % 10 >= 2 && (n % 100 < 10 || n % 100 >= 20) ? 1 : 2;
}
inline int eastSlavic(N n) { return n % 10 == 1 && n % 100 != 11 ? 0 : endsInTwoToFour(n) ? 1 : 2; }
inline int czech(N n) { return n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2; }
inline int polish(N n) { return n == 1 ? 0 : endsInTwoToFour(n) ? 1 : 2; }
inline int slovenian(N n) { return n % 100 == 1 ? 0 : n % 100 == 2 ? 1 : n % 100 == 3 || n % 100 == 4 ? 2 : 3; }
inline int scottishGaelic(N n) { return n == 1 || n == 11 ? 0 : n == 2 || n == 12 ? 1 : n > 2 && n < 20 ? 2 : 3; }
inline bool outside(N n, N low, N high) { return n < low || n > high; }
inline int breton(N n) {
    const N tens = n % 100;
    if (n % 10 == 1 && tens != 11 && tens != 71 && tens != 91) return 0;
    if (n % 10 == 2 && tens != 12 && tens != 72 && tens != 92) return 1;
    if ((n % 10 == 3 || n % 10 == 4 || n % 10 == 9) && outside(tens, 10, 19) && outside(tens, 70, 79) &&
        outside(tens, 90, 99))
        return 2;
    return n != 0 && n % 1000000 == 0 ? 3 : 4;
}
inline int arabic(N n) { return n == 0 ? 0 : n == 1 ? 1 : n == 2 ? 2 : n % 100 >= 3 && n % 100 <= 10 ? 3 : n % 100 >= 11 ? 4 : 5; }
inline int welsh(N n) { return n == 0 ? 0 : n == 1 ? 1 : n == 2 ? 2 : n == 3 ? 3 : n == 6 ? 4 : 5; }

// The expressions are gettext's where msginit knows the language, CLDR's integer rules written
// in gettext's syntax otherwise.
inline constexpr Rule kOnlyOne{1, "nplurals=1; plural=0;", onlyOne};
inline constexpr Rule kNotOne{2, "nplurals=2; plural=(n != 1);", notOne};
inline constexpr Rule kAboveOne{2, "nplurals=2; plural=(n > 1);", aboveOne};
inline constexpr Rule kIcelandic{2, "nplurals=2; plural=(n%10!=1 || n%100==11);", icelandic};
inline constexpr Rule kMacedonian{2, "nplurals=2; plural=(n%10==1 && n%100!=11 ? 0 : 1);", macedonian};
inline constexpr Rule kFilipino{
    2, "nplurals=2; plural=(n==1 || n==2 || n==3 || (n%10!=4 && n%10!=6 && n%10!=9) ? 0 : 1);", filipino};
inline constexpr Rule kLatvian{3, "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2);", latvian};
inline constexpr Rule kIrish{3, "nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;", oneTwoOther};
inline constexpr Rule kRomanian{
    3, "nplurals=3; plural=n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2;", romanian};
inline constexpr Rule kLithuanian{
    3, "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || n%100>=20) ? 1 : 2);",
    lithuanian};
inline constexpr Rule kEastSlavic{
    3, "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
    eastSlavic};
inline constexpr Rule kCzech{3, "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;", czech};
inline constexpr Rule kPolish{
    3, "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);", polish};
inline constexpr Rule kSlovenian{
    4, "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);", slovenian};
inline constexpr Rule kScottishGaelic{
    4, "nplurals=4; plural=(n==1 || n==11) ? 0 : (n==2 || n==12) ? 1 : (n > 2 && n < 20) ? 2 : 3;",
    scottishGaelic};
inline constexpr Rule kBreton{
    5,
    "nplurals=5; plural=(n%10==1 && n%100!=11 && n%100!=71 && n%100!=91 ? 0 : "
    "n%10==2 && n%100!=12 && n%100!=72 && n%100!=92 ? 1 : "
    "(n%10==3 || n%10==4 || n%10==9) && (n%100<10 || n%100>19) && (n%100<70 || n%100>79) && "
    "(n%100<90 || n%100>99) ? 2 : n!=0 && n%1000000==0 ? 3 : 4);",
    breton};
inline constexpr Rule kArabic{
    6, "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5);",
    arabic};
inline constexpr Rule kWelsh{
    6, "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n==3 ? 3 : n==6 ? 4 : 5);", welsh};

struct LanguageRule {
    int primaryLanguage;  // LANG_* of winnt.h
    const Rule* rule;
};

// Every primary language Windows gives an ANSI code page, and Armenian, Georgian and Hindi.
inline constexpr LanguageRule kLanguages[] = {
    {0x01, &kArabic},    {0x02, &kNotOne},     {0x03, &kNotOne},     {0x04, &kOnlyOne},
    {0x05, &kCzech},     {0x06, &kNotOne},     {0x07, &kNotOne},     {0x08, &kNotOne},
    {0x09, &kNotOne},    {0x0A, &kNotOne},     {0x0B, &kNotOne},     {0x0C, &kAboveOne},
    {0x0D, &kNotOne},    {0x0E, &kNotOne},     {0x0F, &kIcelandic},  {0x10, &kNotOne},
    {0x11, &kOnlyOne},   {0x12, &kOnlyOne},    {0x13, &kNotOne},     {0x14, &kNotOne},
    {0x15, &kPolish},    {0x16, &kNotOne},     {0x17, &kNotOne},     {0x18, &kRomanian},
    {0x19, &kEastSlavic}, {0x1A, &kEastSlavic}, {0x1B, &kCzech},     {0x1C, &kNotOne},
    {0x1D, &kNotOne},    {0x1E, &kOnlyOne},    {0x1F, &kNotOne},     {0x20, &kNotOne},
    {0x21, &kOnlyOne},   {0x22, &kEastSlavic}, {0x23, &kEastSlavic}, {0x24, &kSlovenian},
    {0x25, &kNotOne},    {0x26, &kLatvian},    {0x27, &kLithuanian}, {0x28, &kNotOne},
    {0x29, &kAboveOne},  {0x2A, &kOnlyOne},    {0x2B, &kAboveOne},   {0x2C, &kNotOne},
    {0x2D, &kNotOne},    {0x2E, &kSlovenian},  {0x2F, &kMacedonian}, {0x32, &kNotOne},
    {0x34, &kNotOne},    {0x35, &kAboveOne},   {0x36, &kNotOne},     {0x37, &kNotOne},
    {0x38, &kNotOne},    {0x39, &kAboveOne},   {0x3B, &kIrish},      {0x3C, &kIrish},
    {0x3E, &kOnlyOne},   {0x3F, &kNotOne},     {0x40, &kNotOne},     {0x41, &kNotOne},
    {0x42, &kNotOne},    {0x43, &kNotOne},     {0x44, &kOnlyOne},    {0x50, &kNotOne},
    {0x52, &kWelsh},     {0x56, &kNotOne},     {0x5D, &kIrish},      {0x62, &kNotOne},
    {0x64, &kFilipino},  {0x68, &kNotOne},     {0x6A, &kOnlyOne},    {0x6B, &kNotOne},
    {0x6C, &kAboveOne},  {0x6D, &kNotOne},     {0x6E, &kNotOne},     {0x6F, &kNotOne},
    {0x70, &kOnlyOne},   {0x7A, &kAboveOne},   {0x7C, &kNotOne},     {0x7E, &kBreton},
    {0x80, &kNotOne},    {0x82, &kAboveOne},   {0x83, &kNotOne},     {0x84, &kNotOne},
    {0x85, &kOnlyOne},   {0x86, &kNotOne},     {0x87, &kNotOne},     {0x88, &kOnlyOne},
    {0x8C, &kAboveOne},  {0x91, &kScottishGaelic}, {0x92, &kNotOne},
};

}  // namespace detail

// The rule of a primary language: gettext's default ("n != 1") for a number without a row.
inline const Rule& ruleOf(std::optional<int> primaryLanguage) {
    if (primaryLanguage)
        for (const auto& row : detail::kLanguages)
            if (row.primaryLanguage == *primaryLanguage) return *row.rule;
    return detail::kNotOne;
}

// Whether `primaryLanguage` has a rule of its own (not gettext's default).
inline bool hasOwnRule(int primaryLanguage) {
    for (const auto& row : detail::kLanguages)
        if (row.primaryLanguage == primaryLanguage) return true;
    return false;
}

inline constexpr char kRuleKey[] = "LS_PLURALFORMS";  // the table's own rule, when it has one

// Why the text of a rule cannot be read, and where: `offset` counts bytes from its start.
struct RuleFault {
    std::size_t offset = 0;
    std::string what;
};

// A rule read from a Plural-Forms text: "nplurals=" a decimal number, and "plural=" an
// expression of gettext's language: n, decimal numbers, ! * / % + - < > <= >= == != && || ?:
// and parentheses, with C's precedence, ending at ';', a line break or the end of the text.
// As gettext (on a 64-bit Linux) computes, every value is an unsigned 64-bit number that wraps
// around, and a comparison or ! gives 0 or 1. Parsed once into a tree of nodes; choose()
// walks it with no allocation and a depth bounded by kMaxDepth.
class OwnRule {
public:
    using N = unsigned long long;
    static constexpr std::size_t kMaxLength = 1000;  // bytes of the text; real rules stay under 300
    static constexpr int kMaxDepth = 48;  // nesting, of parentheses and of the tree; real rules stay under 15
    static constexpr int kMaxForms = 100;  // form 99 is the last a key "KEY[N]" can name

    // The rule of `text`, or nothing, with `fault` (when given) saying why.
    static std::optional<OwnRule> read(std::string_view text, RuleFault* fault = nullptr) {
        OwnRule rule;
        RuleFault found;
        if (!rule.parse(text, found)) {
            if (fault) *fault = std::move(found);
            return std::nullopt;
        }
        return rule;
    }

    int forms() const noexcept { return forms_; }
    const std::string& text() const noexcept { return text_; }

    // The value of the expression for n; `dividedByZero` becomes true where it divides by zero
    // (gettext's process would end with SIGFPE).
    N value(N n, bool& dividedByZero) const noexcept { return evaluate(root_, n, dividedByZero); }

    // The form for n: the value, or 0 where it divides by zero or names no form.
    int choose(N n) const noexcept {
        bool dividedByZero = false;
        const N form = evaluate(root_, n, dividedByZero);
        return dividedByZero || form >= N(forms_) ? 0 : int(form);
    }

private:
    enum Op : std::uint8_t { number, variable, lnot, mul, div, mod, add, sub, lt, gt, le, ge, eq, ne, land, lor, cond };
    // A binary node whose left operand is n, or whose right one is a number, holds that
    // operand in itself (leftIsN, value): most terms of real rules are "n % 10 == 1", and
    // the walk then takes one step where it would take three.
    struct Node {
        Op op;
        bool leftIsN, rightIsNumber;
        std::uint16_t left, right, third;
        N value;
    };

    N evaluate(std::uint16_t at, N n, bool& zero) const noexcept {
        const Node& node = nodes_[at];
        switch (node.op) {
        case number: return node.value;
        case variable: return n;
        case lnot: return !evaluate(node.left, n, zero);
        case land: return evaluate(node.left, n, zero) && evaluate(node.right, n, zero);
        case lor: return evaluate(node.left, n, zero) || evaluate(node.right, n, zero);
        case cond: return evaluate(evaluate(node.left, n, zero) ? node.right : node.third, n, zero);
        default: break;
        }
        const N a = node.leftIsN ? n : evaluate(node.left, n, zero);
        const N b = node.rightIsNumber ? node.value : evaluate(node.right, n, zero);
        switch (node.op) {
        case mul: return a * b;
        case div: return b == 0 ? (zero = true, 0) : a / b;
        case mod: return b == 0 ? (zero = true, 0) : a % b;
        case add: return a + b;
        case sub: return a - b;
        case lt: return a < b;
        case gt: return a > b;
        case le: return a <= b;
        case ge: return a >= b;
        case eq: return a == b;
        default: return a != b;
        }
    }

    bool parse(std::string_view text, RuleFault& fault) {
        if (text.size() > kMaxLength)
            return failAt(fault, kMaxLength, "is longer than " + std::to_string(kMaxLength) + " bytes");
        const std::size_t forms = text.find("nplurals=");
        if (forms == std::string_view::npos) return failAt(fault, 0, "has no \"nplurals=\"");
        if (!readForms(text, forms + 9, fault)) return false;
        const std::size_t plural = findPlural(text);
        if (plural == std::string_view::npos) return failAt(fault, 0, "has no \"plural=\"");
        text_ = std::string(text);
        Parser parser{*this, text, plural + 7};
        const auto root = parser.whole();
        if (!root) {
            fault = parser.fault;
            return false;
        }
        root_ = *root;
        depths_.clear();
        depths_.shrink_to_fit();
        return true;
    }

    // "plural=" outside "nplurals=", as gettext's strstr finds it.
    static std::size_t findPlural(std::string_view text) {
        for (std::size_t at = text.find("plural="); at != std::string_view::npos; at = text.find("plural=", at + 1))
            if (at < 1 || text[at - 1] != 'n' || text.compare(at, 8, "plurals=") != 0) return at;
        return std::string_view::npos;
    }

    bool readForms(std::string_view text, std::size_t at, RuleFault& fault) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        if (at >= text.size() || text[at] < '0' || text[at] > '9')
            return failAt(fault, at, "gives nplurals no number");
        N count = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            count = count > N(kMaxForms) ? count : count * 10 + N(text[at] - '0');
        if (count == 0) return failAt(fault, at, "gives nplurals=0; a rule needs one form at least");
        if (count > N(kMaxForms))
            return failAt(fault, at, "gives more than " + std::to_string(kMaxForms) + " forms, more than keys can number");
        forms_ = int(count);
        return true;
    }

    static bool failAt(RuleFault& fault, std::size_t offset, std::string what) {
        fault = {offset, std::move(what)};
        return false;
    }

    // Recursive descent over gettext's grammar, lowest precedence first.
    struct Parser {
        OwnRule& rule;
        std::string_view text;
        std::size_t at;
        int nesting = 0;
        RuleFault fault{};

        using Index = std::optional<std::uint16_t>;

        Index whole() {
            Index root = conditional();
            if (!root) return root;
            skipBlanks();
            if (!atEnd()) return fail("holds '" + std::string(1, text[at]) + "' where the expression should end");
            return root;
        }

        bool atEnd() const { return at >= text.size() || text[at] == ';' || text[at] == '\n' || text[at] == '\0'; }
        void skipBlanks() {
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        }
        bool take(std::string_view token) {
            skipBlanks();
            if (text.compare(at, token.size(), token) != 0) return false;
            at += token.size();
            return true;
        }
        Index fail(std::string what) {
            skipBlanks();  // the offset names what stands there
            if (fault.what.empty()) fault = {at, std::move(what)};
            return std::nullopt;
        }
        Index node(Op op, Index left = {}, Index right = {}, Index third = {}, N value = 0) {
            if (rule.nodes_.size() >= 0xFFFF) return fail("has too many terms");
            int depth = 1;
            for (const Index& child : {left, right, third})
                if (child) depth = std::max(depth, 1 + rule.depths_[*child]);
            if (depth > kMaxDepth) return fail("nests deeper than " + std::to_string(kMaxDepth) + " levels");
            const bool arithmetic = op >= mul && op <= ne;
            const bool leftIsN = arithmetic && rule.nodes_[*left].op == variable;
            const bool rightIsNumber = arithmetic && rule.nodes_[*right].op == number;
            if (rightIsNumber) value = rule.nodes_[*right].value;
            rule.nodes_.push_back({op, leftIsN, rightIsNumber, left.value_or(0), right.value_or(0), third.value_or(0), value});
            rule.depths_.push_back(std::uint8_t(depth));
            return std::uint16_t(rule.nodes_.size() - 1);
        }

        Index conditional() {
            if (++nesting > kMaxDepth) return fail("nests deeper than " + std::to_string(kMaxDepth) + " levels");
            Index condition = binary(0);
            if (condition && take("?")) {
                Index chosen = conditional();
                if (!chosen) return chosen;
                if (!take(":")) return fail("has a '?' without its ':'");
                Index other = conditional();
                condition = other ? node(cond, condition, chosen, other) : other;
            }
            --nesting;
            return condition;
        }

        // The binary operators by level, from || (0) to * / % (5); each level is left-associative.
        Index binary(int level) {
            if (level == 6) return unary();
            Index left = binary(level + 1);
            while (left) {
                const auto op = binaryOp(level);
                if (!op) break;
                Index right = binary(level + 1);
                left = right ? node(*op, left, right) : right;
            }
            return left;
        }

        std::optional<Op> binaryOp(int level) {
            skipBlanks();
            const std::string_view rest = text.substr(std::min(at, text.size()));
            struct Token {
                int level;
                std::string_view spelling;
                Op op;
            };
            static constexpr Token kTokens[] = {
                {0, "||", lor}, {1, "&&", land}, {2, "==", eq}, {2, "!=", ne}, {3, "<=", le}, {3, ">=", ge},
                {3, "<", lt},   {3, ">", gt},    {4, "+", add}, {4, "-", sub}, {5, "*", mul}, {5, "/", div},
                {5, "%", mod},
            };
            for (const auto& token : kTokens)
                if (token.level == level && rest.substr(0, token.spelling.size()) == token.spelling) {
                    at += token.spelling.size();
                    return token.op;
                }
            return std::nullopt;
        }

        Index unary() {
            skipBlanks();
            if (text.compare(at, 2, "!=") != 0 && take("!")) {
                if (++nesting > kMaxDepth) return fail("nests deeper than " + std::to_string(kMaxDepth) + " levels");
                Index operand = unary();
                --nesting;
                return operand ? node(lnot, operand) : operand;
            }
            return primary();
        }

        Index primary() {
            skipBlanks();
            if (atEnd()) return fail("ends where a term should follow");
            const char c = text[at];
            if (c == 'n') {
                ++at;
                return node(variable);
            }
            if (c >= '0' && c <= '9') {
                N value = 0;
                for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) value = value * 10 + N(text[at] - '0');
                return node(number, {}, {}, {}, value);
            }
            if (c == '(') {
                ++at;
                Index inner = conditional();
                if (inner && !take(")")) return fail("has a '(' without its ')'");
                return inner;
            }
            return fail("holds '" + std::string(1, c) + "' where a term should be");
        }
    };

    std::vector<Node> nodes_;
    std::vector<std::uint8_t> depths_;  // of each node's subtree, while parsing
    std::uint16_t root_ = 0;
    int forms_ = 0;
    std::string text_;
};

// Where a rule that reads gives what gettext's msgfmt -c refuses: a division by zero or a
// value of nplurals or more for a count of 0 to 1000. Nothing for a rule it accepts.
inline std::optional<std::string> valueFault(const OwnRule& rule) {
    for (OwnRule::N n = 0; n <= 1000; ++n) {
        bool dividedByZero = false;
        const OwnRule::N value = rule.value(n, dividedByZero);
        if (dividedByZero) return "divides by zero for n=" + std::to_string(n);
        if (value >= OwnRule::N(rule.forms()))
            return "gives " + std::to_string(value) + " for n=" + std::to_string(n) + ", but nplurals is " +
                   std::to_string(rule.forms());
    }
    return std::nullopt;
}

// Why the rule `text` is one a translation cannot carry: it does not read, or msgfmt -c would
// refuse it (valueFault); words that follow the rule's text in a message. Nothing for a sound rule.
inline std::optional<std::string> ruleFault(std::string_view text) {
    RuleFault fault;
    const auto rule = OwnRule::read(text, &fault);
    if (!rule) return "cannot be read: it " + fault.what + " (at byte " + std::to_string(fault.offset + 1) + ")";
    if (auto values = valueFault(*rule)) return "is one gettext refuses: it " + *values;
    return std::nullopt;
}

// The rule a table follows: its own where it has one, else its language's.
class Choice {
public:
    Choice(const Rule& language) noexcept : language_(&language) {}
    Choice(const Rule& language, const OwnRule* own) noexcept : language_(&language), own_(own) {}

    int forms() const noexcept { return own_ ? own_->forms() : language_->forms; }
    int choose(unsigned long long n) const noexcept { return own_ ? own_->choose(n) : language_->choose(n); }
    // The text of a PO header's Plural-Forms field.
    std::string_view expression() const noexcept {
        return own_ ? std::string_view(own_->text()) : std::string_view(language_->expression);
    }
    const OwnRule* own() const noexcept { return own_; }
    const Rule& language() const noexcept { return *language_; }

private:
    const Rule* language_;
    const OwnRule* own_ = nullptr;
};

// The key under which form `form` of `key` is stored: `key` itself for form 0, "key[N]" else.
inline std::string formKey(std::string_view key, int form) {
    std::string result(key);
    if (form > 0) {
        result += '[';
        result += std::to_string(form);
        result += ']';
    }
    return result;
}

// A stored key read by the convention: the key of form 0 and the form it holds.
struct FormOfKey {
    std::string_view base;
    int form;
};

// "IDS_X[2]" is form 2 of "IDS_X"; a key without a well-formed "[N]" at its end (N from 1
// to 99, no leading zero) is form 0 of itself.
inline FormOfKey formOfKey(std::string_view key) {
    const std::size_t open = key.rfind('[');
    if (open == std::string_view::npos || open == 0 || key.back() != ']') return {key, 0};
    const std::string_view digits = key.substr(open + 1, key.size() - open - 2);
    if (digits.empty() || digits.size() > 2 || digits[0] == '0') return {key, 0};
    int form = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return {key, 0};
        form = form * 10 + (c - '0');
    }
    return {key.substr(0, open), form};
}

}  // namespace plural
}  // namespace hshtab

#endif  // HSHTAB_PLURAL_HPP
