// The search for keyword calls in C and C++; see c_reader.h.
#include "extract/c_reader.h"

#include <charconv>
#include <vector>

#include "extract/c_lexer.h"

namespace hshtab::extract {
namespace {

// Narrower than the lexer's identifiers, which also take '$' and bytes from 0x80 up: a keyword
// holding one of these is refused by parseKeyword.
bool isIdentifier(std::string_view text) {
    if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// One call of a keyword whose closing parenthesis has not come yet.
struct Call {
    // The value of depth_ just after its "(" was counted; current() compares the two.
    std::size_t depth;        // of the brackets inside its parentheses
    std::string_view name;    // the keyword's
    std::size_t argument = 1; // the one being read
    bool onlyLiterals = true; // so far, in that argument
    std::vector<CToken> literals;
};

// Follows the lexer's tokens with a bracket depth and a stack of open keyword calls. Literals
// gather in the innermost call while its key argument is read; the comma or parenthesis that ends
// the argument turns them into one key for the sink. Depth and stack carry over between reads, so
// each text needs a fresh object.
class CallSearch {
public:
    CallSearch(const std::string& file, std::span<const Keyword> keywords, KeyUseSink& uses,
               base::FindingSink& findings)
        : file_(file), keywords_(keywords), uses_(uses), findings_(findings) {}

    void read(std::string_view text) {
        CLexer lexer(text);
        std::string_view pendingName;  // a keyword just read, which a "(" makes a call
        for (CToken token = lexer.next(); token.kind != CTokenKind::end; token = lexer.next()) {
            if (token.kind == CTokenKind::fault) {
                findings_.report({file_, token.line, {}, base::Severity::error, codeOf(token.fault), describe(token.fault)});
                // Part of the argument is lost with the fault, so literals gathered before it must
                // not pass for a whole key.
                spoilArgument();
                pendingName = {};
                continue;
            }
            if (token.kind == CTokenKind::open && token.text == "(" && !pendingName.empty()) {
                // Must come before the push, while current() is still the outer call: in
                // tr(tr("A")) the outer argument is a call, not a literal, and only the inner one
                // yields "A".
                spoilArgument();
                calls_.push_back({++depth_, pendingName, 1, true, {}});
                pendingName = {};
                continue;
            }
            // A name counts only if "(" is the very next token, so any other token clears it. The
            // keyword itself still goes to step(), where it spoils the argument around it.
            pendingName = token.kind == CTokenKind::identifier && isKeyword(token.text) ? token.text : std::string_view{};
            step(token);
        }
    }

private:
    bool isKeyword(std::string_view name) const {
        for (const auto& keyword : keywords_)
            if (keyword.name == name) return true;
        return false;
    }

    // The first match wins when a name and argument are listed twice, and its countArgument is the
    // one that applies.
    const Keyword* keyOf(const Call& call) const {
        for (const auto& keyword : keywords_)
            if (keyword.name == call.name && keyword.argument == call.argument) return &keyword;
        return nullptr;
    }
    bool takesKey(const Call& call) const { return keyOf(call) != nullptr; }

    // Null inside nested brackets: in tr(f("X", 1), "KEY") the string and comma within f( ) sit at
    // depth 2, the call at 1, so "KEY" is argument 2. The pointer is good only until calls_ next
    // changes.
    Call* current() { return !calls_.empty() && calls_.back().depth == depth_ ? &calls_.back() : nullptr; }

    // The argument being read holds something other than literals.
    void spoilArgument() {
        if (Call* call = current()) call->onlyLiterals = false;
    }

    void step(const CToken& token) {
        Call* call = current();
        switch (token.kind) {
        case CTokenKind::string:
            if (call && call->onlyLiterals && takesKey(*call)) call->literals.push_back(token);
            return;
        case CTokenKind::comma:
            if (!call) return;
            finishArgument(*call);
            ++call->argument;
            call->onlyLiterals = true;
            call->literals.clear();
            return;
        case CTokenKind::open:
            // Before the depth grows, as current() would be null afterwards.
            spoilArgument();
            ++depth_;
            return;
        case CTokenKind::close:
            if (call) {
                // A "]" or "}" here drops the call without reporting its last argument.
                if (token.text == ")") finishArgument(*call);
                calls_.pop_back();  // closed, or ended by a bracket that does not match
            }
            // A stray closing bracket leaves the depth at 0; the unsigned count would otherwise
            // wrap.
            if (depth_ > 0) --depth_;
            return;
        default:
            spoilArgument();
        }
    }

    void finishArgument(const Call& call) {
        if (!call.onlyLiterals || call.literals.empty()) return;
        std::string key;
        for (const auto& literal : call.literals) {
            // Each literal is decoded before joining, so an escape cannot run into the next one:
            // "\x4" "1" gives byte 4 and then '1', not 0x41.
            if (literal.raw)
                key.append(literal.text);
            else
                appendDecodedBody(key, literal.text);
        }
        const std::size_t line = call.literals.front().line;
        if (!isUsableKey(key, file_, line, std::string(call.name) + " gives it back as it stands", findings_)) return;
        const Keyword* keyword = keyOf(call);
        // Depends on the keyword alone; whether this call really passes a count argument is not
        // looked at.
        if (keyword && keyword->countArgument)
            uses_.usedWithCount(key, line);
        else
            uses_.used(key, line);
    }

    const std::string& file_;
    std::span<const Keyword> keywords_;
    KeyUseSink& uses_;
    base::FindingSink& findings_;
    // Innermost last, with depths strictly rising and none above depth_.
    std::vector<Call> calls_;
    std::size_t depth_ = 0;
};

}  // namespace

// A whole number from 1, or nothing.
std::optional<std::size_t> argumentNumber(std::string_view digits) {
    std::size_t argument = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), argument);
    // The whole text must be digits: "2x" stops early, while "", "-1" and a number too large for
    // size_t give an error.
    if (error != std::errc() || end != digits.data() + digits.size() || argument == 0) return std::nullopt;
    return argument;
}

// "tr:1,2" reads as key argument 1 and count argument 2. "tr:1,1" is refused, as is "tr:1,2,3",
// whose count part "2,3" is no number. Splitting at the last colon leaves "ns::tr" as the name in
// "ns::tr:1", which isIdentifier refuses.
std::optional<Keyword> parseKeyword(std::string_view text) {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || !isIdentifier(text.substr(0, colon))) return std::nullopt;
    const auto numbers = text.substr(colon + 1);
    const auto comma = numbers.find(',');
    const auto argument = argumentNumber(numbers.substr(0, comma));
    if (!argument) return std::nullopt;
    Keyword keyword{std::string(text.substr(0, colon)), *argument};
    if (comma == std::string_view::npos) return keyword;
    const auto count = argumentNumber(numbers.substr(comma + 1));
    if (!count || *count == *argument) return std::nullopt;
    keyword.countArgument = *count;
    return keyword;
}

void readCSource(std::string_view text, const std::string& file, std::span<const Keyword> keywords,
                 KeyUseSink& uses, base::FindingSink& findings) {
    CallSearch(file, keywords, uses, findings).read(text);
}

}  // namespace hshtab::extract
