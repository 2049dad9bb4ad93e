// The resource script lexer; see rc_lexer.h.
#include "extract/rc_lexer.h"

#include "base/text_decoding.h"

namespace hshtab::extract {
namespace {

// Walks the text once, from front to back, and returns one token per call of next(). Blanks,
// comments and directives are consumed in its loop without a token, directives being handed to the
// ConditionalGroups member, whose active() decides whether the lines after them are skipped.
// position_, line_ and lineStart_ belong together: whatever steps over a line feed must also count
// it, and lineStart_ tells whether a "#" can open a directive. A fault is returned only after
// reading has moved on, so the next call never meets the same spot again.
bool isWordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

// ASCII only, whatever the locale, so the bytes of other letters pass unchanged.
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// 99 is above both bases in use, so one test against 16 or 8 refuses non-digits as well as digits
// too large for the base, such as 9 in an octal escape.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

}  // namespace

bool RcToken::is(RcTokenKind k, std::string_view t) const {
    if (kind != k || text.size() != t.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (upper(text[i]) != upper(t[i])) return false;
    return true;
}

// A backslash that ends its line joins the next one to it.
bool RcLexer::atContinuation() const {
    // Needs position_ inside the text. A match puts a line feed one or two bytes ahead, which is
    // why callers add 1 to find() without a check for npos.
    return text_[position_] == '\\' && (at(1, '\n') || (at(1, '\r') && at(2, '\n')));
}

void RcLexer::skipToNextLine() {
    skipToLineEnd();
    if (position_ < text_.size()) {
        ++position_;
        ++line_;
        lineStart_ = true;
    }
}

// To the line feed that ends the line, continuations and comments included.
void RcLexer::skipToLineEnd() {
    // Stops on the line feed, not after it: next() or skipToNextLine() steps over it and counts
    // it.
    while (position_ < text_.size() && text_[position_] != '\n') {
        if (atContinuation()) {
            position_ = text_.find('\n', position_) + 1;
            // The call in the condition does the work: a closed comment is passed whole, so a
            // directive goes on after it; for one left open it returns false and a single byte is
            // stepped over.
            ++line_;
        } else if (text_[position_] == '/' && at(1, '*') && skipBlockComment()) {
        } else {
            ++position_;
        }
    }
}

bool RcLexer::skipBlockComment() {
    const auto close = text_.find("*/", position_ + 2);
    if (close == std::string_view::npos) return false;
    for (std::size_t i = position_; i < close; ++i) line_ += text_[i] == '\n';
    position_ = close + 2;
    return true;
}

// "..." with "" for a quote inside and the escapes of C; the position is on the quote.
RcToken RcLexer::string() {
    RcToken token{RcTokenKind::string, {}, line_, RcFault::none};
    ++position_;
    while (position_ < text_.size()) {
        const char c = text_[position_];
        if (c == '"') {
            // A second quote right after the first is text: "a""b" yields a"b.
            if (!at(1, '"')) {
                ++position_;
                return token;
            }
            token.text.push_back('"');
            position_ += 2;
        } else if (c == '\n') {
            break;
        } else if (atContinuation()) {
            // Tested before the escapes, which would otherwise take the backslash and the byte
            // after it as one.
            position_ = text_.find('\n', position_) + 1;
            ++line_;
        } else if (c == '\\' && position_ + 1 < text_.size()) {
            const char e = text_[position_ + 1];
            position_ += 2;
            switch (e) {
            case 'n': token.text.push_back('\n'); break;
            case 't': token.text.push_back('\t'); break;
            case 'r': token.text.push_back('\r'); break;
            case 'a': token.text.push_back('\b'); break;  // rc stores \a, which right-aligns menu texts, as 0x08
            case 'x': case 'X': {
                unsigned value = 0;
                // At most four digits are taken: \x00e91 gives the character 0xE9 and leaves the 1
                // as text.
                for (int n = 0; n < 4 && position_ < text_.size() && digitValue(text_[position_]) < 16; ++n)
                    value = value * 16 + unsigned(digitValue(text_[position_++]));
                base::appendUtf8(token.text, char32_t(value));
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    unsigned value = unsigned(e - '0');
                    // Up to two more digits after the first: \101 makes 1, then 8, then 65, the
                    // letter A.
                    for (int n = 0; n < 2 && position_ < text_.size() && digitValue(text_[position_]) < 8; ++n)
                        value = value * 8 + unsigned(digitValue(text_[position_++]));
                    token.text.push_back(char(value & 0xFF));
                } else {
                    token.text.push_back(e);  // \\ and \" stand for themselves
                }
            }
        } else {
            token.text.push_back(c);
            ++position_;
        }
    }
    // The fault carries the line of the opening quote, even when continuations have moved line_
    // on; the text decoded so far is dropped.
    const std::size_t line = token.line;
    skipToNextLine();
    return {RcTokenKind::fault, {}, line, RcFault::unterminatedString};
}

RcToken RcLexer::next() {
    while (position_ < text_.size()) {
        const char c = text_[position_];
        if (c == '\n') {
            ++line_;
            ++position_;
            lineStart_ = true;
            continue;
        }
        // lineStart_ is left alone here, so an indented "#" still opens a directive.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++position_;
            continue;
        }
        if (atContinuation()) {
            position_ = text_.find('\n', position_) + 1;
            ++line_;
            continue;
        }
        if (c == '/' && at(1, '/')) {
            skipToLineEnd();
            continue;
        }
        if (c == '/' && at(1, '*')) {
            if (skipBlockComment()) continue;
            const std::size_t line = line_;
            skipToNextLine();
            return {RcTokenKind::fault, {}, line, RcFault::unterminatedComment};
        }
        // Comes before the active() test because the #else or #endif that ends a left-out group
        // stands inside it. Comments are tested earlier still, so a "#" within one is no
        // directive.
        if (c == '#' && lineStart_) {
            if (RcToken fault; directive(fault)) return fault;
            continue;
        }
        if (!conditions_.active()) {  // a line of a group the compiler leaves out
            skipToLineEnd();
            continue;
        }
        lineStart_ = false;
        if (c == '"') return string();
        // The prefix is dropped, so L"OK" and "OK" give the same token text.
        if ((c == 'L' || c == 'l') && at(1, '"')) {
            ++position_;
            return string();
        }
        const std::size_t start = position_;
        RcTokenKind kind = RcTokenKind::punctuation;
        // Without the cast, bytes from 0x80 would be negative where char is signed and would not
        // pass as word bytes.
        if (isWordByte(static_cast<unsigned char>(c))) {
            // The first byte decides, so 0x1F and 10L are one number each, while -1 is a "-" and a
            // number.
            kind = c >= '0' && c <= '9' ? RcTokenKind::number : RcTokenKind::word;
            while (position_ < text_.size() && isWordByte(static_cast<unsigned char>(text_[position_]))) ++position_;
        } else {
            ++position_;
        }
        return {kind, std::string(text_.substr(start, position_ - start)), line_, RcFault::none};
    }
    if (!ended_) {
        // Set before the check so that the fault comes back once; a caller that reads on past
        // faults, as TokenStream does, would otherwise never reach the end token.
        ended_ = true;
        if (const auto open = conditions_.unterminated())
            return {RcTokenKind::fault, {}, *open, RcFault::unterminatedConditional};
    }
    return {RcTokenKind::end, {}, line_, RcFault::none};
}

// Follows the directive on this line; true, with `fault` set, when it cannot be followed.
bool RcLexer::directive(RcToken& fault) {
    // Saved first, since continuations and comments move line_ on; a fault belongs to the line of
    // the "#".
    const std::size_t start = position_, line = line_;
    skipToLineEnd();
    const ConditionFault found = conditions_.directive(text_.substr(start, position_ - start), line);
    RcFault kind = RcFault::none;
    switch (found) {
    case ConditionFault::unmatched: kind = RcFault::unmatchedConditional; break;
    case ConditionFault::unreadable: kind = RcFault::unreadableCondition; break;
    case ConditionFault::beyondLimit: kind = RcFault::conditionBeyondLimit; break;
    // Covers `none`, and `unterminated`, which directive() does not return; next() asks for that
    // one at the end of the text.
    default: return false;
    }
    // The message is fetched now because the next directive clears the reason it holds.
    fault = {RcTokenKind::fault, conditions_.message(found), line, kind};
    return true;
}

const char* describe(RcFault fault) {
    switch (fault) {
    case RcFault::none: return "no fault";
    case RcFault::unterminatedString: return "string has no closing quote on its line";
    case RcFault::unterminatedComment: return "comment has no end (\"*/\"); reading goes on at the next line";
    case RcFault::unmatchedConditional: return describe(ConditionFault::unmatched);
    case RcFault::unreadableCondition: return describe(ConditionFault::unreadable);
    case RcFault::conditionBeyondLimit: return describe(ConditionFault::beyondLimit);
    case RcFault::unterminatedConditional: return describe(ConditionFault::unterminated);
    }
    return "unknown fault";
}

base::FindingCode codeOf(RcFault fault) {
    switch (fault) {
    // `none` has no code of its own and gets the one after the switch, as a value outside the
    // enumeration would.
    case RcFault::none: break;
    case RcFault::unterminatedString: return "unterminated-string";
    case RcFault::unterminatedComment: return "unterminated-comment";
    case RcFault::unmatchedConditional: return "unmatched-conditional";
    case RcFault::unreadableCondition: return "unreadable-condition";
    case RcFault::conditionBeyondLimit: return "condition-limit";
    case RcFault::unterminatedConditional: return "unterminated-conditional";
    }
    return "lexer-fault";
}

}  // namespace hshtab::extract
