// The C and C++ lexer; see c_lexer.h.
#include "extract/c_lexer.h"

#include <cstdint>
#include <cstring>

#include "base/text_decoding.h"

namespace hshtab::extract {
namespace {

bool isIdentifierByte(unsigned char c) {
    // Bytes of 0x80 and above belong to UTF-8 identifiers.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c >= 0x80;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The longest delimiter of a raw string the language allows.
constexpr std::size_t kMaxRawDelimiter = 16;

}  // namespace

CToken CLexer::token(CTokenKind kind, std::size_t start, std::size_t line) const {
    return {kind, text_.substr(start, position_ - start), line, CFault::none};
}

CToken CLexer::fault(CFault what, std::size_t line) {
    return {CTokenKind::fault, {}, line, what};
}

// Moves to the start of the line after the current one.
void CLexer::skipToNextLine() {
    const auto newline = text_.find('\n', position_);
    if (newline == std::string_view::npos) {
        position_ = text_.size();
        return;
    }
    position_ = newline + 1;
    ++line_;
    lineStart_ = true;
}

// From "//" to the end of the line; a backslash at the end of the line continues it.
void CLexer::skipLineComment() {
    while (position_ < text_.size()) {
        const char c = text_[position_];
        if (c == '\n') return;
        if (c == '\\' && at(1, '\n')) {
            position_ += 2;
            ++line_;
        } else if (c == '\\' && at(1, '\r') && at(2, '\n')) {
            position_ += 3;
            ++line_;
        } else {
            ++position_;
        }
    }
}

// From "/*" past its "*/"; false when there is none, with the position left at the "/*".
bool CLexer::skipBlockComment() {
    const auto close = text_.find("*/", position_ + 2);
    if (close == std::string_view::npos) return false;
    const auto* from = text_.data() + position_;
    const auto* to = text_.data() + close;
    for (const char* p = from; (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(to - p)))); ++p) ++line_;
    position_ = close + 2;
    return true;
}

// A literal in `quote`s; the position is on the opening quote, `start` where its prefix
// begins. The token's text is the body between the quotes.
CToken CLexer::quoted(char quote, std::size_t start) {
    const std::size_t line = line_;
    const std::size_t body = ++position_;
    while (position_ < text_.size()) {
        const char c = text_[position_];
        if (c == quote) {
            const auto found = text_.substr(body, position_ - body);
            ++position_;
            if (quote == '\'') return {CTokenKind::literal, text_.substr(start, position_ - start), line, CFault::none};
            return {CTokenKind::string, found, line, CFault::none};
        }
        if (c == '\n') break;
        if (c == '\\' && position_ + 1 < text_.size()) {
            if (text_[position_ + 1] == '\n') ++line_;
            if (text_[position_ + 1] == '\r' && at(2, '\n')) {
                ++line_;
                ++position_;
            }
            position_ += 2;
        } else {
            ++position_;
        }
    }
    // Left on the line feed, which the next call counts.
    return fault(quote == '"' ? CFault::unterminatedString : CFault::unterminatedCharacter, line);
}

// R"delimiter( ... )delimiter"; the position is on the opening quote. The token's text is
// the body between the parentheses.
CToken CLexer::rawString() {
    const std::size_t line = line_;
    const std::size_t delimiterStart = position_ + 1;
    std::size_t open = delimiterStart;
    while (open < text_.size() && open - delimiterStart <= kMaxRawDelimiter && text_[open] != '(') {
        const char c = text_[open];
        if (c == ' ' || c == ')' || c == '\\' || c == '\t' || c == '\v' || c == '\f' || c == '\n' || c == '"') break;
        ++open;
    }
    if (open < text_.size() && text_[open] == '(' && open - delimiterStart <= kMaxRawDelimiter) {
        std::string closing = ")";
        closing.append(text_.substr(delimiterStart, open - delimiterStart));
        closing.push_back('"');
        const auto close = text_.find(closing, open + 1);
        if (close != std::string_view::npos) {
            for (std::size_t i = position_; i < close; ++i) line_ += text_[i] == '\n';
            position_ = close + closing.size();
            return {CTokenKind::string, text_.substr(open + 1, close - open - 1), line, CFault::none, true};
        }
    }
    skipToNextLine();
    return fault(CFault::unterminatedRawString, line);
}

CToken CLexer::identifierOrPrefixedLiteral() {
    const std::size_t start = position_;
    while (position_ < text_.size() && isIdentifierByte(static_cast<unsigned char>(text_[position_]))) ++position_;
    const std::string_view word = text_.substr(start, position_ - start);
    if (position_ < text_.size() && word.size() <= 3) {
        const char c = text_[position_];
        const bool stringPrefix = word == "L" || word == "u" || word == "U" || word == "u8";
        if (c == '"' && (word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R"))
            return rawString();
        if ((c == '"' || c == '\'') && stringPrefix) return quoted(c, start);
    }
    return token(CTokenKind::identifier, start, line_);
}

// A preprocessing number: digits, letters, dots, exponent signs and the digit separators
// of C++14 (1'000'000), so that a separator never opens a character literal.
CToken CLexer::number() {
    const std::size_t start = position_++;
    while (position_ < text_.size()) {
        const char c = text_[position_];
        const char previous = text_[position_ - 1];
        if (isIdentifierByte(static_cast<unsigned char>(c)) || c == '.') {
            ++position_;
        } else if ((c == '+' || c == '-') &&
                   (previous == 'e' || previous == 'E' || previous == 'p' || previous == 'P')) {
            ++position_;
        } else if (c == '\'' && position_ + 1 < text_.size() &&
                   isIdentifierByte(static_cast<unsigned char>(text_[position_ + 1]))) {
            position_ += 2;
        } else {
            break;
        }
    }
    return token(CTokenKind::literal, start, line_);
}

// Directives whose rest is not C: a file name in <...>, or free text that may hold a lone
// quote ("#error don't"). Other directives are read as tokens, so a macro's body is searched.
bool CLexer::skipsDirective() {
    std::size_t p = position_ + 1;
    while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\t')) ++p;
    std::size_t end = p;
    while (end < text_.size() && isIdentifierByte(static_cast<unsigned char>(text_[end]))) ++end;
    const std::string_view name = text_.substr(p, end - p);
    if (name != "include" && name != "include_next" && name != "import" && name != "error" && name != "warning")
        return false;
    position_ = end;
    skipLineComment();  // the same end: the line, continued by a final backslash
    return true;
}

CToken CLexer::next() {
    while (position_ < text_.size()) {
        const char c = text_[position_];
        switch (c) {
        case '\n':
            ++line_;
            ++position_;
            lineStart_ = true;
            continue;
        case ' ': case '\t': case '\r': case '\f': case '\v':
            ++position_;
            continue;
        case '\\':  // a line continuation outside a literal joins two lines of code
            ++position_;
            continue;
        case '/':
            if (at(1, '/')) {
                skipLineComment();
                continue;
            }
            if (at(1, '*')) {
                if (skipBlockComment()) continue;
                const std::size_t line = line_;
                skipToNextLine();
                return fault(CFault::unterminatedComment, line);
            }
            break;
        case '#':
            if (lineStart_ && skipsDirective()) continue;
            break;
        case '"':
            lineStart_ = false;
            return quoted('"', position_);
        case '\'':
            lineStart_ = false;
            return quoted('\'', position_);
        default:
            break;
        }
        lineStart_ = false;
        if (isDigit(c) || (c == '.' && position_ + 1 < text_.size() && isDigit(text_[position_ + 1]))) return number();
        if (isIdentifierByte(static_cast<unsigned char>(c))) return identifierOrPrefixedLiteral();
        const std::size_t start = position_++;
        CTokenKind kind = CTokenKind::other;
        if (c == '(' || c == '[' || c == '{') kind = CTokenKind::open;
        if (c == ')' || c == ']' || c == '}') kind = CTokenKind::close;
        if (c == ',') kind = CTokenKind::comma;
        return token(kind, start, line_);
    }
    return {CTokenKind::end, {}, line_, CFault::none};
}

const char* describe(CFault fault) {
    switch (fault) {
    case CFault::none: return "no fault";
    case CFault::unterminatedComment: return "comment has no end (\"*/\"); reading goes on at the next line";
    case CFault::unterminatedString: return "string literal has no closing quote on its line";
    case CFault::unterminatedCharacter: return "character literal has no closing quote on its line";
    case CFault::unterminatedRawString: return "raw string literal has no end; reading goes on at the next line";
    }
    return "unknown fault";
}

base::FindingCode codeOf(CFault fault) {
    switch (fault) {
    case CFault::none: break;
    case CFault::unterminatedComment: return "unterminated-comment";
    case CFault::unterminatedString: return "unterminated-string";
    case CFault::unterminatedCharacter: return "unterminated-character";
    case CFault::unterminatedRawString: return "unterminated-raw-string";
    }
    return "lexer-fault";
}

void appendDecodedBody(std::string& out, std::string_view body) {
    std::size_t i = 0;
    auto digits = [&](int base, std::size_t most) {
        unsigned long value = 0;
        std::size_t taken = 0;
        while (i < body.size() && taken < most) {
            const int d = hexValue(body[i]);
            if (d < 0 || d >= base) break;
            value = value * unsigned(base) + unsigned(d);
            if (value > 0x10FFFF) value = 0x10FFFF + 1;  // stays out of range, never overflows
            ++i;
            ++taken;
        }
        return value;
    };
    while (i < body.size()) {
        const char c = body[i++];
        if (c != '\\' || i == body.size()) {
            out.push_back(c);
            continue;
        }
        const char e = body[i++];
        switch (e) {
        case '\n': break;
        case '\r': if (i < body.size() && body[i] == '\n') ++i; break;
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'r': out.push_back('\r'); break;
        case 'v': out.push_back('\v'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'a': out.push_back('\a'); break;
        case 'x': out.push_back(char(digits(16, SIZE_MAX) & 0xFF)); break;
        case 'u': case 'U': {
            const unsigned long code = digits(16, e == 'u' ? 4 : 8);
            base::appendUtf8(out, code <= 0x10FFFF ? char32_t(code) : char32_t(0xFFFD));
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                --i;
                out.push_back(char(digits(8, 3) & 0xFF));
            } else {
                out.push_back(e);  // \\ \" \' \? and escapes the language does not know
            }
        }
    }
}

}  // namespace hshtab::extract
