// The search for dialog texts in resource scripts; see rc_reader.h.
#include "extract/rc_reader.h"

#include <array>
#include <optional>
#include <vector>

#include "runtime/dialog_rule.h"
#include "extract/rc_lexer.h"

namespace hshtab::extract {
namespace {

// The control statements whose first argument is the control's text.
constexpr std::array<std::string_view, 13> kTextStatements = {
    "LTEXT",        "RTEXT",  "CTEXT",      "PUSHBUTTON",  "DEFPUSHBUTTON",   "GROUPBOX", "CHECKBOX",
    "AUTOCHECKBOX", "STATE3", "AUTO3STATE", "RADIOBUTTON", "AUTORADIOBUTTON", "PUSHBOX"};

// The class keywords of CONTROL statements, as GetClassName spells the classes they make.
// Window class names do not depend on case, so "button" in quotes is the same class.
constexpr std::array<std::string_view, 6> kPredefinedClasses = {"Button", "Static", "Edit", "ComboBox", "ListBox",
                                                                "ScrollBar"};

// The other control statements: reserved words, so one never stands inside an argument.
constexpr std::array<std::string_view, 9> kOtherStatements = {
    "CONTROL", "EDITTEXT", "COMBOBOX", "LISTBOX", "SCROLLBAR", "ICON", "BEDIT", "HEDIT", "IEDIT"};

using Argument = std::vector<RcToken>;

template <std::size_t n>
bool isOneOf(const RcToken& token, const std::array<std::string_view, n>& words) {
    for (const auto word : words)
        if (token.is(RcTokenKind::word, word)) return true;
    return false;
}

bool startsAStatement(const RcToken& token) { return isOneOf(token, kTextStatements) || isOneOf(token, kOtherStatements); }

bool isDialogKeyword(const RcToken& token) {
    return token.is(RcTokenKind::word, "DIALOG") || token.is(RcTokenKind::word, "DIALOGEX");
}

bool canName(const RcToken& token) {
    return (token.kind == RcTokenKind::word && !token.isBegin() && !token.isEnd()) ||
           token.kind == RcTokenKind::number || token.kind == RcTokenKind::string;
}

bool isBinaryOperator(const RcToken& token) {
    return token.kind == RcTokenKind::punctuation && token.text.size() == 1 &&
           std::string_view("|&+-*/^%<>").find(token.text[0]) != std::string_view::npos;
}

bool isUnaryOperator(const RcToken& token) {
    return token.is(RcTokenKind::word, "NOT") || token.is(RcTokenKind::punctuation, "-") ||
           token.is(RcTokenKind::punctuation, "~") || token.is(RcTokenKind::punctuation, "+") ||
           token.is(RcTokenKind::punctuation, "!");
}

const RcToken* onlyString(const Argument& argument) {
    return argument.size() == 1 && argument[0].kind == RcTokenKind::string ? &argument[0] : nullptr;
}

// The class a CONTROL statement names. One given as an expression has no name here, which
// counts as a class that keeps its text, as a window whose class cannot be read does.
std::string className(const Argument& argument) {
    if (argument.size() != 1) return {};
    for (const auto predefined : kPredefinedClasses)
        if (argument[0].is(argument[0].kind, predefined)) return std::string(predefined);
    return argument[0].text;
}

bool namesAnImage(const Argument& style) {
    for (const auto& token : style)
        if (token.is(RcTokenKind::word, "SS_ICON") || token.is(RcTokenKind::word, "SS_BITMAP")) return true;
    return false;
}

// The lexer's tokens with one of lookahead; faults are reported as they pass.
class TokenStream {
public:
    TokenStream(std::string_view text, const std::string& file, base::FindingSink& findings)
        : lexer_(text), file_(file), findings_(findings) {}

    const RcToken& peek() {
        if (!peeked_) peeked_ = read();
        return *peeked_;
    }
    RcToken take() {
        RcToken token = peeked_ ? std::move(*peeked_) : read();
        peeked_.reset();
        return token;
    }

private:
    RcToken read() {
        RcToken token = lexer_.next();
        while (token.kind == RcTokenKind::fault) {
            std::string message = token.text.empty() ? describe(token.fault) : std::move(token.text);
            findings_.report({file_, token.line, {}, base::Severity::error, codeOf(token.fault), std::move(message)});
            token = lexer_.next();
        }
        return token;
    }

    RcLexer lexer_;
    const std::string& file_;
    base::FindingSink& findings_;
    std::optional<RcToken> peeked_;
};

class DialogSearch {
public:
    DialogSearch(std::string_view text, const std::string& file, KeyUseSink& uses, base::FindingSink& findings)
        : tokens_(text, file, findings), file_(file), uses_(uses), findings_(findings) {}

    void read() {
        RcToken previous;
        for (RcToken token = tokens_.take(); token.kind != RcTokenKind::end; token = tokens_.take()) {
            if (isDialogKeyword(token) && canName(previous)) {
                readDialogs(std::move(previous));
                previous = {};
            } else if (token.isBegin()) {
                if (auto dialog = skipBlock(token.line)) readDialogs(std::move(*dialog));
                previous = {};
            } else if (token.isEnd()) {
                error(token.line, "end-without-begin", "END without a BEGIN");
                previous = {};
            } else {
                previous = std::move(token);
            }
        }
    }

private:
    using NextDialog = std::optional<RcToken>;  // the name of a dialog met where a block lacked its END

    void error(std::size_t line, base::FindingCode code, std::string text) {
        findings_.report({file_, line, {}, base::Severity::error, code, std::move(text)});
    }

    void missingEnd(std::size_t beginLine, const NextDialog& next) {
        std::string text = "BEGIN has no END";
        if (next) text += " before dialog '" + next->text + "' at line " + std::to_string(next->line);
        error(beginLine, "missing-end", text);
    }

    // The dialog named `name`, and the ones met inside it where its END is missing.
    void readDialogs(RcToken name) {
        for (NextDialog next = std::move(name); next;) next = readDialog(*next);
    }

    // After "NAME DIALOG": the header up to BEGIN, then the controls up to END.
    NextDialog readDialog(const RcToken& name) {
        RcToken previous;
        for (RcToken token = tokens_.take();; token = tokens_.take()) {
            if (token.kind == RcTokenKind::end || token.isEnd() || (isDialogKeyword(token) && canName(previous))) {
                error(name.line, "missing-begin", "dialog '" + name.text + "' has no BEGIN");
                if (token.isEnd()) return std::nullopt;
                return isDialogKeyword(token) ? NextDialog(std::move(previous)) : std::nullopt;
            }
            if (token.isBegin()) return readControls(token.line);
            if (token.is(RcTokenKind::word, "CAPTION") && tokens_.peek().kind == RcTokenKind::string)
                useText(tokens_.take());
            previous = std::move(token);
        }
    }

    NextDialog readControls(std::size_t beginLine) {
        for (RcToken token = tokens_.take();; token = tokens_.take()) {
            if (token.kind == RcTokenKind::end) {
                missingEnd(beginLine, std::nullopt);
                return std::nullopt;
            }
            if (token.isEnd()) return std::nullopt;
            if (canName(token) && isDialogKeyword(tokens_.peek())) {
                missingEnd(beginLine, token);
                tokens_.take();
                return token;
            }
            NextDialog next;
            if (token.isBegin()) {
                next = skipBlock(token.line);
            } else if (token.kind == RcTokenKind::word) {
                next = readControl(token);
            }
            if (next) {
                missingEnd(beginLine, next);
                return next;
            }
        }
    }

    NextDialog readControl(const RcToken& statement) {
        std::vector<Argument> arguments{expression()};
        while (tokens_.peek().is(RcTokenKind::punctuation, ",")) {
            tokens_.take();
            arguments.push_back(expression());
        }
        if (tokens_.peek().isBegin()) {  // a control's own data
            const std::size_t line = tokens_.take().line;
            if (auto next = skipBlock(line)) return next;
        }
        if (isOneOf(statement, kTextStatements)) {
            if (const RcToken* text = onlyString(arguments[0])) useText(*text);
            return std::nullopt;
        }
        if (statement.is(RcTokenKind::word, "CONTROL") && arguments.size() >= 4) {
            const RcToken* text = onlyString(arguments[0]);
            if (text && !runtime::keepsItsText(className(arguments[2])) && !namesAnImage(arguments[3])) useText(*text);
        }
        return std::nullopt;
    }

    // One argument of a statement: operands joined by operators, as far as they go.
    Argument expression() {
        Argument argument;
        operand(argument);
        while (isBinaryOperator(tokens_.peek())) {
            argument.push_back(tokens_.take());
            operand(argument);
        }
        return argument;
    }

    void operand(Argument& argument) {
        while (isUnaryOperator(tokens_.peek())) argument.push_back(tokens_.take());
        const RcToken& next = tokens_.peek();
        if (next.is(RcTokenKind::punctuation, "(")) {
            int depth = 0;
            do {
                if (tokens_.peek().is(RcTokenKind::punctuation, "(")) ++depth;
                if (tokens_.peek().is(RcTokenKind::punctuation, ")")) --depth;
                argument.push_back(tokens_.take());
            } while (depth > 0 && tokens_.peek().kind != RcTokenKind::end && !tokens_.peek().isBegin() &&
                     !tokens_.peek().isEnd());
        } else if (canName(next) && !isDialogKeyword(next) && !startsAStatement(next)) {
            argument.push_back(tokens_.take());
        }
    }

    // The rest of a block whose BEGIN is at `beginLine`, nested blocks included. A dialog
    // inside means the block lacked its END: reported, and the dialog's name returned.
    NextDialog skipBlock(std::size_t beginLine) {
        std::size_t depth = 1;
        RcToken previous;
        for (RcToken token = tokens_.take();; token = tokens_.take()) {
            if (token.kind == RcTokenKind::end) {
                missingEnd(beginLine, std::nullopt);
                return std::nullopt;
            }
            if (isDialogKeyword(token) && canName(previous)) {
                missingEnd(beginLine, previous);
                return previous;
            }
            if (token.isBegin()) ++depth;
            if (token.isEnd() && --depth == 0) return std::nullopt;
            previous = std::move(token);
        }
    }

    void useText(const RcToken& text) {
        if (text.text.empty()) return;  // translateDlgText leaves empty texts alone
        if (isUsableKey(text.text, file_, text.line, "translateDlgText shows it as it stands, untranslated", findings_))
            uses_.used(text.text, text.line);
    }

    TokenStream tokens_;
    const std::string& file_;
    KeyUseSink& uses_;
    base::FindingSink& findings_;
};

}  // namespace

void readResourceScript(std::string_view text, const std::string& file, KeyUseSink& uses,
                        base::FindingSink& findings) {
    DialogSearch(text, file, uses, findings).read();
}

}  // namespace hshtab::extract
