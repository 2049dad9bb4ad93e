// The PO lexer; see po_lexer.h.
#include "interchange/po_lexer.h"

namespace hshtab::interchange {

namespace {

// Turns PO text into tokens one call at a time, by a single forward walk over a view of the text.
// next() skips blanks, then picks comment(), keyword() or quoted() by the first character;
// quoted() hands backslashes to escape(). They share the position, the line number and two flags
// that describe the current line. A failure goes through stop(), which records the fault and gives
// nothing, so a caller that gets nothing must ask fault() whether the text simply ended.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
// Brackets belong to a word so that "msgstr[1]" is read in one piece. The set is wider than the
// keywords need, so a misspelt word is reported as an unknown keyword and not as a stray
// character.
bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '[' ||
           c == ']';
}
bool isKeyword(std::string_view word) {
    if (word == "msgctxt" || word == "msgid" || word == "msgid_plural" || word == "msgstr") return true;
    // msgstr[N]
    if (word.size() < 9 || word.substr(0, 7) != "msgstr[" || word.back() != ']') return false;
    // For "msgstr[12]", ten characters long, this takes the two from offset 7: "12". The length
    // check above guarantees at least one digit, and the limit of three keeps the index at 999 or
    // less.
    const auto digits = word.substr(7, word.size() - 8);
    return digits.size() <= 3 && digits.find_first_not_of("0123456789") == std::string_view::npos;
}
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The one place that counts lines: comments stop before their line break and strings may not
// contain one, so each break is met here. Blanks leave lineStart_ set, so an indented "#~" still
// counts as opening its line.
void PoLexer::skipBlanks() {
    while (!atEnd()) {
        const char c = peek();
        if (c == '\n') {
            ++line_;
            lineStart_ = true;
            obsoleteLine_ = false;
        } else if (!isBlank(c)) {
            return;
        }
        ++position_;
    }
}

std::optional<PoToken> PoLexer::next() {
    // A fault is final: later calls give nothing and do not resume behind it.
    if (fault_ != PoLexFault::none) return std::nullopt;
    skipBlanks();
    if (atEnd()) return std::nullopt;
    const bool atLineStart = lineStart_;
    lineStart_ = false;
    if (peek() == '#') {
        // "#~" makes the rest of its line the tokens of an obsolete message; "#~|" is a comment.
        if (atLineStart && peek(1) == '~' && peek(2) != '|') {
            // Only the marker is consumed. obsoleteLine_ then marks the tokens that follow until
            // skipBlanks() meets the line break.
            position_ += 2;
            obsoleteLine_ = true;
            return next();
        }
        return comment();
    }
    if (peek() == '"') return quoted();
    if (isWordCharacter(peek())) return keyword();
    return stop(PoLexFault::strayCharacter);
}

std::optional<PoToken> PoLexer::comment() {
    const std::size_t start = position_ + 1;
    std::size_t end = text_.find('\n', start);
    if (end == std::string_view::npos) end = text_.size();
    position_ = end;
    std::size_t textEnd = end;
    // Drops the carriage return of a CRLF line end, which would otherwise become part of the
    // comment.
    if (textEnd > start && text_[textEnd - 1] == '\r') --textEnd;
    return PoToken{PoTokenKind::comment, text_.substr(start, textEnd - start), {}, line_, obsoleteLine_};
}

std::optional<PoToken> PoLexer::keyword() {
    const std::size_t start = position_;
    while (!atEnd() && isWordCharacter(peek())) ++position_;
    const auto word = text_.substr(start, position_ - start);
    if (!isKeyword(word)) {
        position_ = start;
        return stop(PoLexFault::unknownKeyword);
    }
    return PoToken{PoTokenKind::keyword, word, {}, line_, obsoleteLine_};
}

std::optional<PoToken> PoLexer::quoted() {
    const std::size_t start = ++position_;
    std::string value;
    while (true) {
        // A string must close on its own line; longer texts are written as several strings, which
        // the reader joins. line_ has not moved, so the fault is reported at the line where the
        // string opened.
        if (atEnd() || peek() == '\n') return stop(PoLexFault::unterminatedString);
        const char c = peek();
        if (c == '"') break;
        if (c == '\\') {
            if (!escape(value)) return std::nullopt;
            continue;
        }
        value += c;
        ++position_;
    }
    const auto written = text_.substr(start, position_ - start);
    ++position_;
    return PoToken{PoTokenKind::string, written, std::move(value), line_, obsoleteLine_};
}

// The escapes msgfmt reads: \n \t \r \a \b \f \v \\ \", octal of up to three digits,
// hexadecimal of up to two; and C's \' and \?, which msgfmt refuses, are read as meant.
bool PoLexer::escape(std::string& value) {
    const char c = peek(1);
    // Steps over the backslash and the character after it, so that peek() below looks at what
    // follows them. At the end of the text peek() gives '\0', which is no digit, so the number
    // loops stop there.
    position_ += 2;
    switch (c) {
        case 'n': value += '\n'; return true;
        case 't': value += '\t'; return true;
        case 'r': value += '\r'; return true;
        case 'a': value += '\a'; return true;
        case 'b': value += '\b'; return true;
        case 'f': value += '\f'; return true;
        case 'v': value += '\v'; return true;
        case '\\': case '"': case '\'': case '?': value += c; return true;
        default: break;
    }
    if (c >= '0' && c <= '7') {
        int number = c - '0';
        // "\101" gives 1, then 1 * 8 + 0 = 8, then 8 * 8 + 1 = 65, the letter A. Three digits can
        // exceed a byte: "\400" is 256 and is refused below.
        for (int digits = 1; digits < 3 && peek() >= '0' && peek() <= '7'; ++digits)
            number = number * 8 + (text_[position_++] - '0');
        if (number > 0xFF) {
            stop(PoLexFault::unknownEscape);
            return false;
        }
        value += char(number);
        return true;
    }
    // "\x41" gives 4 * 16 + 1 = 65. An "\x" without a hexadecimal digit falls through to the
    // unknown escape.
    if (c == 'x' && hexValue(peek()) >= 0) {
        int number = hexValue(text_[position_++]);
        if (hexValue(peek()) >= 0) number = number * 16 + hexValue(text_[position_++]);
        value += char(number);
        return true;
    }
    position_ -= 2;
    stop(PoLexFault::unknownEscape);
    return false;
}

// Returns an empty token so that callers can record a fault and leave in one statement.
std::optional<PoToken> PoLexer::stop(PoLexFault fault) {
    fault_ = fault;
    return std::nullopt;
}

const char* describe(PoLexFault fault) {
    switch (fault) {
        case PoLexFault::none: return "no fault";
        case PoLexFault::unterminatedString: return "unterminated string";
        case PoLexFault::unknownEscape: return "unknown escape sequence";
        case PoLexFault::unknownKeyword: return "unknown keyword";
        case PoLexFault::strayCharacter: return "stray character outside a string";
    }
    return "unknown fault";
}

}  // namespace hshtab::interchange
