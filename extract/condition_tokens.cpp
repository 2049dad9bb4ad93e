// Tokens and macro definitions of directive lines; see condition_tokens.h.
#include "extract/condition_tokens.h"

#include <algorithm>
#include <array>

namespace hshtab::extract {
namespace {

// Compared by range, so the locale plays no part: a byte outside ASCII, or "$", starts no name and
// becomes a one-byte `other` token in tokenize().
bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameByte(char c) { return isNameStart(c) || isDigit(c); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\n'; }

// The first match wins in punctuatorSize(), so a longer spelling must stand before its own
// beginning: with "<<" ahead of "<<=", the latter would be split into "<<" and "=".
constexpr std::array<std::string_view, 23> kPunctuators = {
    "...", "<<=", ">>=", "##", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "++", "--", "->",
    "+=",  "-=",  "*=",  "/=", "%=", "&=", "|=", "^="};

// A pp-number: a digit, or "." and a digit, then digits, letters, "_", "." and the signs
// that follow an exponent's e or p.
std::size_t numberEnd(std::string_view text, std::size_t at) {
    for (++at; at < text.size(); ++at) {
        const char c = text[at];
        // Setting bit 0x20 turns E and P into lower case. "1e+5" is thus one token, and so is
        // "0xE+1", which ConditionValue::number() then refuses as no integer.
        const char previous = char(text[at - 1] | 0x20);
        if ((c == '+' || c == '-') && (previous == 'e' || previous == 'p')) continue;
        if (!isNameByte(c) && c != '.') break;
    }
    return at;
}

// The end of a quoted literal starting at `at`, or npos when its quote is not closed.
std::size_t quotedEnd(std::string_view text, std::size_t at) {
    const char quote = text[at];
    for (++at; at < text.size(); ++at) {
        // Skips the escaped byte, so that \" does not close the literal. A backslash at the very
        // end moves past the text and gives npos.
        if (text[at] == '\\') ++at;
        else if (text[at] == quote) return at + 1;
    }
    return std::string_view::npos;
}

std::size_t punctuatorSize(std::string_view rest) {
    for (const auto punctuator : kPunctuators)
        if (rest.starts_with(punctuator)) return punctuator.size();
    // `rest` must not be empty. 0 leaves the byte to tokenize() as an `other` token.
    return std::string_view("()[]{},;?:+-*/%&|^~!<>=#.").find(rest[0]) != std::string_view::npos ? 1 : 0;
}

bool isLiteralPrefix(std::string_view name) { return name == "L" || name == "u" || name == "U" || name == "u8"; }

}  // namespace

PpTokens tokenize(std::string_view text) {
    PpTokens tokens;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (isBlank(c)) {
            ++at;
            continue;
        }
        // At least one byte is taken on each pass, which is what ends the loop.
        std::size_t end = at + 1;
        PpKind kind = PpKind::other;
        if (isNameStart(c)) {
            while (end < text.size() && isNameByte(text[end])) ++end;
            kind = PpKind::name;
            if (end < text.size() && (text[end] == '\'' || text[end] == '"') && isLiteralPrefix(text.substr(at, end - at))) {
                const auto close = quotedEnd(text, end);
                kind = close == std::string_view::npos ? PpKind::other : text[end] == '\'' ? PpKind::character : PpKind::string;
                // npos is the largest size, so an unclosed quote takes the rest of the text into
                // one `other` token.
                end = std::min(close, text.size());
            }
        } else if (isDigit(c) || (c == '.' && at + 1 < text.size() && isDigit(text[at + 1]))) {
            end = numberEnd(text, at);
            kind = PpKind::number;
        } else if (c == '\'' || c == '"') {
            const auto close = quotedEnd(text, at);
            kind = close == std::string_view::npos ? PpKind::other : c == '\'' ? PpKind::character : PpKind::string;
            end = std::min(close, text.size());
        } else if (const auto size = punctuatorSize(text.substr(at))) {
            end = at + size;
            kind = PpKind::punctuator;
        }
        tokens.push_back({kind, std::string(text.substr(at, end - at)), {}});
        at = end;
    }
    return tokens;
}

int Macro::parameter(const PpToken& token) const {
    if (!functionLike || token.kind != PpKind::name) return -1;
    const auto found = std::find(parameters.begin(), parameters.end(), token.text);
    return found == parameters.end() ? -1 : int(found - parameters.begin());
}

std::optional<Macro> defineMacro(std::string_view rest) {
    Macro macro;
    macro.body = tokenize(rest);
    // Tested on the text, since the tokens no longer show a blank: "(x) x" makes a function-like
    // macro, " (x)" an object-like one whose body is "(x)".
    if (!rest.starts_with('(')) return macro;
    macro.functionLike = true;
    const auto close = std::find_if(macro.body.begin(), macro.body.end(), [](const PpToken& t) { return t.is(")"); });
    if (close == macro.body.end()) return std::nullopt;
    // Between the brackets: nothing, or names separated by commas, the last perhaps "...".
    for (auto at = macro.body.begin() + 1; at != close; ++at) {
        // In "(a, b)" the bracket is at 0, a at 1, the comma at 2 and b at 3, so names stand at
        // odd places. "(a b)" is refused because place 2 holds no comma.
        const bool wantsName = (at - macro.body.begin()) % 2 == 1;
        if (!wantsName) {
            if (!at->is(",") || macro.variadic) return std::nullopt;
        } else if (at->is("...")) {
            macro.variadic = true;
            macro.parameters.push_back("__VA_ARGS__");
        } else if (at->kind == PpKind::name) {
            macro.parameters.push_back(at->text);
        } else {
            return std::nullopt;
        }
    }
    // The loop lets "(a,)" through, its comma being at an even place.
    if (!macro.parameters.empty() && close[-1].is(",")) return std::nullopt;
    // Until here the body also held the parameter list, which must not be part of the replacement.
    macro.body.erase(macro.body.begin(), close + 1);
    return macro;
}

}  // namespace hshtab::extract
