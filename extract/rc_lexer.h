// Cuts Win32 resource scripts (.rc) into tokens: words, numbers, strings (decoded) and
// punctuation. Comments, preprocessor lines and line continuations are stepped over, and the
// lines of conditional groups a resource compiler leaves out (rc_conditions.h); macros are
// not expanded. rc_reader.h finds the dialogs in these tokens.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/finding_codes.h"

#include "extract/rc_conditions.h"

namespace hshtab::extract {

// Why a part of a script could not be read. After each, reading goes on at the next line.
enum class RcFault {
    none, unterminatedString, unterminatedComment, unmatchedConditional, unreadableCondition, conditionBeyondLimit,
    unterminatedConditional
};

enum class RcTokenKind {
    end,
    fault,        // see RcToken::fault
    word,         // a keyword or an identifier: BEGIN, LTEXT, IDC_NAME, SS_ICON
    number,       // 10, 0x1F, 10L
    string,       // text holds the decoded value
    punctuation,  // , | ( ) + - ~ { } and the rest, one character each
};

struct RcToken {
    RcTokenKind kind = RcTokenKind::end;
    std::string text;      // for a fault, the message when it says more than describe()
    std::size_t line = 0;  // from 1
    RcFault fault = RcFault::none;

    bool is(RcTokenKind k, std::string_view t) const;  // keywords compared without case
    bool isBegin() const { return is(RcTokenKind::word, "BEGIN") || is(RcTokenKind::punctuation, "{"); }
    bool isEnd() const { return is(RcTokenKind::word, "END") || is(RcTokenKind::punctuation, "}"); }
};

// Reads tokens one by one, checking every position against the end of the text; a fault
// comes back as a token of its own, with its line, once the lexer has moved past it.
class RcLexer {
public:
    // `text` is 8-bit or UTF-8, already decoded from UTF-16 where it was saved so.
    explicit RcLexer(std::string_view text) : text_(text) {}

    RcToken next();

private:
    bool at(std::size_t offset, char c) const { return position_ + offset < text_.size() && text_[position_ + offset] == c; }
    bool atContinuation() const;
    void skipToNextLine();
    void skipToLineEnd();
    bool skipBlockComment();
    bool directive(RcToken& fault);
    RcToken string();

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
    bool lineStart_ = true;
    ConditionalGroups conditions_;
    bool ended_ = false;  // the end was reached, and an #if left open reported
};

const char* describe(RcFault fault);
base::FindingCode codeOf(RcFault fault);

}  // namespace hshtab::extract
