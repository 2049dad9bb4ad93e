// Cuts the text of a PO file into its tokens: comment lines, keywords and quoted strings,
// every byte checked before it is used; po_reader.h puts the tokens together into messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hshtab::interchange {

enum class PoTokenKind { comment, keyword, string };

struct PoToken {
    PoTokenKind kind;
    std::string_view text;  // a comment without its "#", a keyword ("msgid", "msgstr[1]");
                            // for a string, the quoted text as written, without the quotes
    std::string value;      // a string's bytes with its escapes resolved
    std::size_t line;       // from 1
    bool obsolete;          // the token stands after "#~ " on its line
};

// Why the text cannot be cut into tokens.
enum class PoLexFault { none, unterminatedString, unknownEscape, unknownKeyword, strayCharacter };

// Walks the tokens of a PO text in order, stopping at the end or at the first fault.
class PoLexer {
public:
    explicit PoLexer(std::string_view text) : text_(text) {}

    // The next token, or nothing at the end of the text or at a fault (see fault()).
    std::optional<PoToken> next();
    PoLexFault fault() const { return fault_; }
    // The line of the fault, or of the last token.
    std::size_t line() const { return line_; }

private:
    void skipBlanks();
    std::optional<PoToken> comment();
    std::optional<PoToken> keyword();
    std::optional<PoToken> quoted();
    bool escape(std::string& value);
    std::optional<PoToken> stop(PoLexFault fault);
    bool atEnd() const { return position_ >= text_.size(); }
    char peek(std::size_t ahead = 0) const {
        return position_ + ahead < text_.size() ? text_[position_ + ahead] : '\0';
    }

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
    bool lineStart_ = true;
    bool obsoleteLine_ = false;
    PoLexFault fault_ = PoLexFault::none;
};

const char* describe(PoLexFault fault);

}  // namespace hshtab::interchange
