// Cuts C and C++ source text into the tokens a search for calls needs: identifiers, string
// literals, brackets and commas. Comments, character literals and numbers are stepped over
// whole, and raw strings read whole, so that a quote or a bracket inside them never misleads
// the search.
// c_reader.h finds the calls in these tokens.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/finding_codes.h"

namespace hshtab::extract {

// Why a part of the text could not be read as C. After each, reading goes on: at the end
// of the line for literals, which cannot span lines, and on the line after the opening for
// comments and raw strings, which could otherwise swallow the rest of the file.
enum class CFault { none, unterminatedComment, unterminatedString, unterminatedCharacter, unterminatedRawString };

enum class CTokenKind {
    end,         // of the text
    fault,       // see CToken::fault
    identifier,
    string,      // a string literal, any prefix (L, u, U, u8, R); text is its body, undecoded
    literal,     // a number or character literal: a value, but never a key
    open,        // ( [ {
    close,       // ) ] }
    comma,
    other,       // any other punctuation
};

struct CToken {
    CTokenKind kind = CTokenKind::end;
    std::string_view text;  // points into the lexer's text
    std::size_t line = 0;   // where the token starts, from 1
    CFault fault = CFault::none;
    bool raw = false;       // a raw string, whose body has no escapes: R"delimiter(body)delimiter"
};

// Reads tokens one by one. Every step checks its position against the end of the text, and
// a fault comes back as a token of its own, with its line, once the lexer has moved past it.
class CLexer {
public:
    explicit CLexer(std::string_view text) : text_(text) {}

    CToken next();

private:
    bool at(std::size_t offset, char c) const { return position_ + offset < text_.size() && text_[position_ + offset] == c; }
    CToken token(CTokenKind kind, std::size_t start, std::size_t line) const;
    CToken fault(CFault fault, std::size_t line);
    void skipToNextLine();
    void skipLineComment();
    bool skipBlockComment();
    CToken quoted(char quote, std::size_t start);
    CToken rawString();
    CToken identifierOrPrefixedLiteral();
    CToken number();
    bool skipsDirective();

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
    bool lineStart_ = true;  // nothing but blanks so far on this line
};

const char* describe(CFault fault);
base::FindingCode codeOf(CFault fault);

// Appends the bytes a string literal's body stands for: escapes decoded (\n, \x41, \101,
// \u00e9 as UTF-8, ...) and line continuations removed.
void appendDecodedBody(std::string& out, std::string_view body);

}  // namespace hshtab::extract
