// The PO reader; see po_reader.h.
#include "interchange/po_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "base/text_decoding.h"
#include "interchange/po_lexer.h"
#include "platform/code_page.h"

namespace hshtab::interchange {

// Reads PO text into messages in two passes. Reader first runs a MessageAssembler over the raw
// bytes up to the first whole message, takes the charset from it if it is the header, converts the
// text to UTF-8 where needed, and then assembles everything with a fresh MessageAssembler. The
// assembler pulls tokens from PoLexer with one token of lookahead and collects them in a current
// message, which finish() moves into the file. The first fault ends the reading: it is reported
// once to the sink with its line, and the caller gets no file.
std::string charsetOf(const PoFile& file) {
    if (!file.header) return {};
    const std::string type = file.headerField("Content-Type");
    const auto at = type.find("charset=");
    if (at == std::string::npos) return {};
    const auto start = at + 8;
    // With "text/plain; charset=UTF-8", "charset=" is found at 12, so the name starts at 20 and
    // runs to the end. A further parameter after ";" or a blank is cut off.
    const auto end = type.find_first_of("; \t", start);
    return type.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

namespace {

using base::Finding;
using base::Severity;

constexpr std::size_t kMaxForms = 100;  // "KEY[99]" is the last form a key can name

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A comment that ends in a backslash is written with one more space after it, so that
// gettext does not join it to the next line (po_writer.cpp); here that space comes off.
std::string withoutGuardSpace(std::string_view comment) {
    const auto last = comment.find_last_not_of(' ');
    // Only a comment whose last character other than a space is a backslash, with at least one
    // space behind it, loses one space. Any further spaces are the comment's own and stay.
    const bool guarded = last != std::string_view::npos && comment[last] == '\\' && last + 1 < comment.size();
    return std::string(guarded ? comment.substr(0, comment.size() - 1) : comment);
}

// The sizes must be compared first, because std::equal reads as many characters from b as a has.
// The casts keep bytes above 0x7F from reaching std::tolower as negative values, which is
// undefined.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Why tokens do not make messages.
enum class GrammarFault {
    none, lexical, msgstrWithoutMsgid, msgidWithoutMsgstr, keywordWithoutString, stringWithoutKeyword,
    misplacedKeyword
};

// Lexical faults get their text from the lexer's describe() instead; syntaxError() chooses between
// the two.
const char* describe(GrammarFault fault) {
    switch (fault) {
        case GrammarFault::msgstrWithoutMsgid: return "msgstr without msgid";
        case GrammarFault::msgidWithoutMsgstr: return "msgid without msgstr";
        case GrammarFault::keywordWithoutString: return "keyword without a string";
        case GrammarFault::stringWithoutKeyword: return "string without a keyword";
        case GrammarFault::misplacedKeyword: return "keyword out of place";
        default: return "syntax error";
    }
}

// lexFault matters only when fault is lexical. A stray character has no code of its own and shares
// "po-syntax" with the remaining grammar faults.
base::FindingCode codeOf(GrammarFault fault, PoLexFault lexFault) {
    switch (fault) {
        case GrammarFault::lexical:
            switch (lexFault) {
                case PoLexFault::unterminatedString: return "po-unterminated-string";
                case PoLexFault::unknownEscape: return "po-unknown-escape";
                case PoLexFault::unknownKeyword: return "po-unknown-keyword";
                default: return "po-syntax";
            }
        case GrammarFault::msgstrWithoutMsgid: return "po-msgstr-without-msgid";
        case GrammarFault::msgidWithoutMsgstr: return "po-msgid-without-msgstr";
        default: return "po-syntax";
    }
}

// Puts tokens together into messages: comments, then [msgctxt] msgid [msgid_plural] and
// msgstr or msgstr[N], each keyword followed by one or more strings that join.
class MessageAssembler {
public:
    // Loads the first token, so token_ is the next unread one from the start. The lexer keeps a
    // view of the text, which must outlive the assembler.
    explicit MessageAssembler(std::string_view text) : lexer_(text) { advance(); }

    // Reads messages until the end, a fault, or (with `firstOnly`) the first whole message.
    bool run(PoFile& file, bool firstOnly) {
        // An empty token_ means either the end of the text or a lexer fault, hence the check after
        // the loop. Without it a broken file would pass as a shorter one.
        while (token_) {
            if (!step(file)) return false;
            // A message reaches the file only when a later token shows that it is over, or in the
            // finish() after the loop. With firstOnly the beginning of the second message may
            // therefore have been read already.
            if (firstOnly && (file.header || !file.messages.empty())) return true;
        }
        if (lexer_.fault() != PoLexFault::none) return stop(GrammarFault::lexical, lexer_.line());
        return finish(file);
    }

    GrammarFault fault() const { return fault_; }
    PoLexFault lexFault() const { return lexer_.fault(); }
    std::size_t faultLine() const { return faultLine_; }

private:
    bool step(PoFile& file) {
        // The token is taken out before advance() overwrites token_. From here on token_ is the
        // one after it, which strings() looks at.
        const PoToken token = std::move(*token_);
        advance();
        if (token.kind == PoTokenKind::string) return stop(GrammarFault::stringWithoutKeyword, token.line);
        if (token.kind == PoTokenKind::comment) {
            // A comment belongs to the message after it, so it closes one whose keywords have
            // begun. A comment between msgid and msgstr therefore fails as a msgid without msgstr.
            if (hasKeyword() && !finish(file)) return false;
            addComment(token.text);
            return true;
        }
        return keyword(file, token);
    }

    // Checks the keyword's place against what the current message already has, before its strings
    // are read. The order counts: a msgctxt or msgid after a msgstr first closes the finished
    // message, so the checks below it see an empty one.
    bool keyword(PoFile& file, const PoToken& token) {
        const std::string_view word = token.text;
        const bool msgstr = word.substr(0, 6) == "msgstr";
        if ((word == "msgctxt" || word == "msgid") && hasMsgstr_ && !finish(file)) return false;
        if (word == "msgctxt" && (current_.hasContext || hasMsgid_)) return stop(GrammarFault::misplacedKeyword, token.line);
        // Reported at the earlier msgid, the one that lacks its msgstr, and not at the keyword
        // just read.
        if (word == "msgid" && hasMsgid_) return stop(GrammarFault::msgidWithoutMsgstr, current_.msgidLine);
        if (word == "msgid_plural" && (!hasMsgid_ || hasMsgstr_)) return stop(GrammarFault::misplacedKeyword, token.line);
        if (msgstr && !hasMsgid_) return stop(GrammarFault::msgstrWithoutMsgid, token.line);
        // Must run before the flags change below: the message's line is that of its first keyword,
        // be it msgctxt or msgid.
        if (!hasKeyword()) current_.line = token.line;
        // One keyword behind "#~" is enough to make the whole message obsolete.
        current_.obsolete = current_.obsolete || token.obsolete;
        std::string value;
        if (!strings(value, token.line)) return false;
        if (word == "msgctxt") {
            current_.hasContext = true;
            current_.key = std::move(value);
        } else if (word == "msgid") {
            hasMsgid_ = true;
            current_.msgid = std::move(value);
            current_.msgidLine = token.line;
        } else if (word == "msgid_plural") {
            current_.plural = true;
            current_.msgidPlural = value;
        } else {
            // An indexed msgstr makes the message plural even if it has no msgid_plural.
            current_.plural = current_.plural || word != "msgstr";
            // Has to come before the move below, which would leave nothing for addForm() to copy.
            if (word != "msgstr") addForm(word, value, token.line);
            // The value and its line come from the msgstr written first, which need not be
            // msgstr[0].
            if (!hasMsgstr_) {
                current_.value = std::move(value);
                current_.msgstrLine = token.line;
            }
            hasMsgstr_ = true;
        }
        return true;
    }

    // msgstr[N]: the lexer gave only "msgstr[" digits "]"; an index far beyond any language's
    // forms is kept out of memory.
    void addForm(std::string_view word, const std::string& value, std::size_t line) {
        // From "msgstr[12]" this passes "12]" to strtoul, which stops at the bracket and gives 12.
        // The lexer admits at most three digits, so the number cannot overflow.
        const std::size_t form = std::size_t(std::strtoul(std::string(word.substr(7)).c_str(), nullptr, 10));
        // Every indexed keyword is recorded, even one whose text is not kept, so gaps, repeats and
        // excessive indexes can still be seen with their lines.
        current_.formKeywords.push_back({form, line});
        if (form >= kMaxForms) return;
        // Forms may come in any order. If msgstr[2] comes first, forms grows to three entries, the
        // first two empty until their own keywords fill them; an index written twice keeps the
        // later text.
        if (current_.forms.size() <= form) current_.forms.resize(form + 1);
        current_.forms[form] = value;
    }

    // The strings after a keyword, joined; at least one.
    bool strings(std::string& value, std::size_t keywordLine) {
        bool any = false;
        while (token_ && token_->kind == PoTokenKind::string) {
            value += token_->value;
            any = true;
            advance();
        }
        if (!any) {
            // A token that could not be cut also ends the loop above. The lexer's fault is the
            // real cause then, and is reported in place of a missing string.
            if (lexer_.fault() != PoLexFault::none) return stop(GrammarFault::lexical, lexer_.line());
            return stop(GrammarFault::keywordWithoutString, keywordLine);
        }
        return true;
    }

    // Sorts a comment by the character after "#". The lexer has already removed that sign, so an
    // empty text is a bare "#" and becomes an empty translator comment.
    void addComment(std::string_view text) {
        PoMessage& message = current_;
        const char kind = text.empty() ? ' ' : text[0];
        if (kind == '.') {
            message.extractedComments.emplace_back(trimmed(text.substr(1)));
        } else if (kind == ':') {
            std::size_t at = 1;
            while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
                // Without a further blank the search gives npos, which min() turns into the end of
                // the text. ": a.c:3 b.c:9" gives the references "a.c:3" and "b.c:9".
                const auto end = std::min(text.find_first_of(" \t", at), text.size());
                message.references.emplace_back(text.substr(at, end - at));
                at = end;
            }
        } else if (kind == ',') {
            std::size_t at = 1;
            // For ", fuzzy, c-format" the pieces are " fuzzy" and " c-format", trimmed before they
            // are stored. After the last piece, at is one past the size, which ends the loop;
            // empty pieces between commas are dropped.
            while (at <= text.size()) {
                const auto end = std::min(text.find(',', at), text.size());
                const auto flag = trimmed(text.substr(at, end - at));
                if (!flag.empty()) message.flags.emplace_back(flag);
                at = end + 1;
            }
        } else if (kind != '|') {  // "#|" holds the previous msgid that msgmerge keeps
            // Takes off the single space that normally follows "#"; further indentation is kept as
            // part of the comment.
            message.translatorComments.push_back(withoutGuardSpace(text.substr(text.substr(0, 1) == " " ? 1 : 0)));
        }
    }

    // Ends the current message; comments with no message after them are dropped.
    bool finish(PoFile& file) {
        if (hasMsgid_ && !hasMsgstr_) return stop(GrammarFault::msgidWithoutMsgstr, current_.msgidLine);
        if (hasMsgstr_) {
            // The header is the message with an empty msgid and no context. One with a context or
            // behind "#~" is an ordinary message, and so is a second header, because the first one
            // keeps its place.
            const bool isHeader = current_.msgid.empty() && !current_.hasContext && !current_.obsolete;
            if (isHeader && !file.header)
                file.header = std::move(current_);
            else
                file.messages.push_back(std::move(current_));
        }
        // current_ may have been moved from, so it is replaced by a new one. The flags must be
        // cleared with it, or the next msgid would be checked against the old message.
        current_ = PoMessage{};
        hasMsgid_ = hasMsgstr_ = false;
        return true;
    }

    // msgstr needs no mention, since it is accepted only after a msgid.
    bool hasKeyword() const { return current_.hasContext || hasMsgid_; }
    void advance() { token_ = lexer_.next(); }
    bool stop(GrammarFault fault, std::size_t line) {
        fault_ = fault;
        faultLine_ = line;
        return false;
    }

    PoLexer lexer_;
    // The next unread token; empty at the end of the text or at a lexer fault.
    std::optional<PoToken> token_;
    PoMessage current_;
    // Kept as a flag because an empty msgid is valid: it is how the header is written.
    bool hasMsgid_ = false;
    bool hasMsgstr_ = false;
    GrammarFault fault_ = GrammarFault::none;
    std::size_t faultLine_ = 0;
};

std::size_t lineOfOffset(std::string_view text, std::size_t offset) {
    return 1 + std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

class Reader {
public:
    Reader(const std::string& file, base::FindingSink& sink) : file_(file), sink_(sink) {}

    std::optional<PoFile> read(std::string_view text) {
        PoFile first;
        MessageAssembler opening(text);
        // Works on bytes not yet converted, so it relies on the charset writing PO syntax and the
        // header in ASCII. A syntax fault met here is reported at once and the second pass does
        // not run.
        if (!opening.run(first, true)) return syntaxError(opening);
        const std::string charset = charsetOf(first);
        // No header, or one without a charset, is read as UTF-8. So is "CHARSET", the placeholder
        // that gettext's templates carry until someone fills it in.
        if (charset.empty() || equalsIgnoringCase(charset, "UTF-8") || equalsIgnoringCase(charset, "UTF8") ||
            charset == "CHARSET")
            return parse(text);
        std::string converted;
        // first.header can be dereferenced here: without a header charsetOf() gives an empty name,
        // and that case has returned above.
        if (!convert(text, charset, first.header->line, converted)) return std::nullopt;
        return parse(converted);
    }

private:
    std::optional<PoFile> parse(std::string_view text) {
        const std::size_t invalid = base::firstInvalidUtf8(text);
        // The check gives the offset of the first bad byte, or the size of the text if there is
        // none. It runs before the assembler, so no message is built from broken UTF-8.
        if (invalid != text.size()) {
            error(lineOfOffset(text, invalid), "po-invalid-utf8", "invalid UTF-8 (a byte 0x" + hex(text[invalid]) +
                                                                      "), though the header names no other charset");
            return std::nullopt;
        }
        PoFile file;
        MessageAssembler assembler(text);
        if (!assembler.run(file, false)) return syntaxError(assembler);
        return file;
    }

    // The whole text in UTF-8; a line that does not convert is an error.
    bool convert(std::string_view text, const std::string& charset, std::size_t headerLine, std::string& out) {
        const platform::CodePageConverter converter(charset);
        if (!converter.status().isOk()) {
            error(headerLine, "po-unknown-charset", "the header's charset " + charset + " cannot be read here (" +
                                                        converter.status().message() + ")");
            return false;
        }
        std::size_t line = 1;
        // Converts line by line so that an error can name its line.
        for (std::size_t at = 0; at < text.size(); ++line) {
            // Each piece includes its line break. For "ab\ncd" the ends are 2 + 1 = 3 and, with no
            // further break, 4 + 1 = 5, the size. The loop condition rules out an empty text, so
            // size - 1 cannot wrap around.
            const auto end = std::min(text.find('\n', at), text.size() - 1) + 1;
            if (!converter.convert(text.substr(at, end - at), out)) {
                error(line, "po-bad-charset-text", "not valid " + charset + " text, as the header says it is");
                return false;
            }
            at = end;
        }
        return true;
    }


    std::optional<PoFile> syntaxError(const MessageAssembler& assembler) {
        const bool lexical = assembler.fault() == GrammarFault::lexical;
        error(assembler.faultLine(), codeOf(assembler.fault(), assembler.lexFault()),
              lexical ? describe(assembler.lexFault()) : describe(assembler.fault()));
        return std::nullopt;
    }

    static std::string hex(char c) {
        const char* digits = "0123456789abcdef";
        // Without the cast a byte such as 0xE9 could be negative and index outside the digits. As
        // 233 it splits into 14 and 9, giving "e9".
        const auto byte = static_cast<unsigned char>(c);
        return {digits[byte >> 4], digits[byte & 15]};
    }

    void error(std::size_t line, base::FindingCode code, std::string text) {
        sink_.report(Finding{file_, line, {}, Severity::error, code, std::move(text)});
    }

    // Both members are references, so a Reader must not outlive its arguments; readPo() uses one
    // only within a single expression.
    const std::string& file_;
    base::FindingSink& sink_;
};

}  // namespace

bool PoMessage::hasFlag(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// Looks through the header's msgstr, which holds one "Name: value" per line. Names match without
// regard to case and the first match wins. A missing header, a missing field and an empty value
// all give an empty string.
std::string PoFile::headerField(std::string_view name) const {
    if (!header) return {};
    const std::string_view text = header->value;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = std::min(text.find('\n', at), text.size());
        const auto line = text.substr(at, end - at);
        // Only the first colon separates, so a value may contain colons itself, as a time of day
        // does. Lines without one are passed over.
        const auto colon = line.find(':');
        if (colon != std::string_view::npos && equalsIgnoringCase(trimmed(line.substr(0, colon)), name))
            return std::string(trimmed(line.substr(colon + 1)));
        at = end + 1;
    }
    return {};
}

std::optional<PoFile> readPo(std::string_view text, const std::string& file, base::FindingSink& sink) {
    return Reader(file, sink).read(text);
}

}  // namespace hshtab::interchange
