// Macro expansion of #if lines; see macro_expansion.h.
#include "extract/macro_expansion.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace hshtab::extract {
namespace {

using Hidden = std::vector<const Macro*>;

// The binary search needs `hidden` sorted by address; joined() and met() keep it so, provided both
// their inputs are.
bool isHidden(const PpToken& token, const Macro* macro) {
    return std::binary_search(token.hidden.begin(), token.hidden.end(), macro);
}

Hidden joined(const Hidden& a, const Hidden& b) {
    Hidden out;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

Hidden met(const Hidden& a, const Hidden& b) {
    Hidden out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

std::string quoted(std::string_view name) {
    std::string out(1, '\'');
    out.append(name).push_back('\'');
    return out;
}

}  // namespace

bool MacroExpansion::fail(std::string why, bool beyondLimit) {
    // The first fault is the cause and stays; the false result lets callers return it at once.
    if (fault_.why.empty()) fault_ = {std::move(why), beyondLimit};
    return false;
}

bool MacroExpansion::expand(PpTokens line, PpTokens& out) {
    return expand(Input(std::make_move_iterator(line.begin()), std::make_move_iterator(line.end())), out, 0);
}

bool MacroExpansion::expand(Input input, PpTokens& out, int depth) {
    // `depth` counts arguments expanded within arguments, the only way this function calls itself;
    // a chain of plain macros stays in the loop below and adds no depth.
    if (depth > kMaxDepth)
        return fail("macro calls nest deeper than " + std::to_string(kMaxDepth) + " within arguments", true);
    while (!input.empty()) {
        PpToken token = std::move(input.front());
        input.pop_front();
        // Within an argument, "defined" is a name like any other and the names after it are
        // expanded; only when the result is scanned again is it the operator.
        if (depth == 0 && token.kind == PpKind::name && token.text == "defined") {
            if (!replaceDefined(input, out)) return false;
            continue;
        }
        const auto found = token.kind == PpKind::name ? macros_.find(token.text) : macros_.end();
        const Macro* macro = found == macros_.end() ? nullptr : &found->second;
        // A function-like name without a "(" after it is no call and passes through unchanged.
        const bool called = macro && macro->functionLike && !input.empty() && input.front().is("(");
        // With A defined as A + 1, the A in the replacement has A in its hidden set and stays a
        // name, so the loop ends.
        if (!macro || isHidden(token, macro) || (macro->functionLike && !called)) {
            out.push_back(std::move(token));
            continue;
        }
        Arguments arguments;
        Hidden hidden = token.hidden;
        if (called) {
            PpToken close;
            if (!collectArguments(input, found->first, *macro, arguments, close)) return false;
            // The name and its ")" can come from different expansions; only the macros that both
            // came out of still hide the result. An object-like macro has no bracket and keeps the
            // name's whole set.
            hidden = met(hidden, close.hidden);
        }
        hidden = joined(hidden, {macro});
        PpTokens replacement;
        if (!substitute(*macro, arguments, depth, replacement)) return false;
        // Pushed in reverse, so that the tokens stand in order before the rest of the line.
        // Scanning them together with that rest lets a function-like name at the end of a
        // replacement find its "(" behind it.
        for (auto at = replacement.rbegin(); at != replacement.rend(); ++at) {
            at->hidden = joined(at->hidden, hidden);
            input.push_front(std::move(*at));
        }
    }
    return true;
}

bool MacroExpansion::replaceDefined(Input& input, PpTokens& out) {
    const bool bracketed = !input.empty() && input.front().is("(");
    if (bracketed) input.pop_front();
    if (input.empty() || input.front().kind != PpKind::name) return fail("'defined' needs a macro name");
    // The name is taken from the input before the main loop can expand it: the question is whether
    // it is defined, not what it stands for.
    const bool isDefined = macros_.count(input.front().text) != 0;
    input.pop_front();
    if (bracketed) {
        if (input.empty() || !input.front().is(")")) return fail("'defined(' has no ')'");
        input.pop_front();
    }
    out.push_back({PpKind::number, isDefined ? "1" : "0", {}});
    return true;
}

bool MacroExpansion::collectArguments(Input& input, const std::string& name, const Macro& macro,
                                      Arguments& arguments, PpToken& close) {
    input.pop_front();  // "("
    // There is one argument from the start, so F(x) needs no comma and F() yields a single empty
    // one.
    arguments.emplace_back();
    for (int nesting = 0;;) {
        if (input.empty()) return fail("the arguments of macro " + quoted(name) + " have no ')'");
        PpToken token = std::move(input.front());
        input.pop_front();
        if (token.is(")") && nesting == 0) {
            close = std::move(token);
            break;
        }
        nesting += token.is("(") - token.is(")");
        // Once the last parameter of a variadic macro is reached, commas belong to it: with
        // parameters (x, ...), F(1,2,3) gives "1" and "2,3".
        const bool inVariadic = macro.variadic && arguments.size() == macro.parameters.size();
        if (token.is(",") && nesting == 0 && !inVariadic) arguments.emplace_back();
        else arguments.back().push_back(std::move(token));
    }
    const std::size_t wanted = macro.parameters.size();
    // F() means no argument for a macro without parameters, but one empty argument for a macro
    // with one.
    if (wanted == 0 && arguments.size() == 1 && arguments[0].empty()) arguments.clear();
    // The variable part may be left out: with (x, ...), F(1) gets an empty second argument.
    if (macro.variadic && arguments.size() + 1 == wanted) arguments.emplace_back();
    if (arguments.size() == wanted) return true;
    return fail("macro " + quoted(name) + " takes " + std::to_string(wanted) + " argument" + (wanted == 1 ? "" : "s") +
                ", not " + std::to_string(arguments.size()));
}

bool MacroExpansion::substitute(const Macro& macro, const Arguments& arguments, int depth, PpTokens& out) {
    // Filled on first need: an argument used several times is expanded once, and one used only
    // beside # or ## not at all.
    std::vector<std::optional<PpTokens>> expanded(arguments.size());
    const auto& body = macro.body;
    bool placemarker = false;  // the last operand of ## was an empty argument
    for (std::size_t i = 0; i < body.size(); ++i) {
        const PpToken& token = body[i];
        const bool pastedNext = i + 1 < body.size() && body[i + 1].is("##");
        const int index = macro.parameter(token);
        if (macro.functionLike && token.is("#") && i + 1 < body.size() && macro.parameter(body[i + 1]) >= 0) {
            // The token need not spell out the argument: ConditionValue refuses a string whatever
            // it holds.
            out.push_back({PpKind::string, "#" + body[++i].text, {}});
            placemarker = false;
        } else if (token.is("##")) {
            if (i == 0 || i + 1 == body.size()) return fail("'##' cannot be at either end of a macro");
            const PpToken& next = body[++i];
            const int right = macro.parameter(next);
            // Operands of ## go in as written, without expansion.
            const PpTokens operand = right >= 0 ? arguments[std::size_t(right)] : PpTokens{next};
            // With an empty left operand there is nothing to glue to, and the last token of `out`
            // belongs to something else: for the body "1 a##b", an empty a and b = 2 give "1 2",
            // not "12".
            if (placemarker) out.insert(out.end(), operand.begin(), operand.end());
            else if (!paste(out, operand)) return false;
            // When both sides are empty, the next ## in a chain still has nothing on its left.
            placemarker = placemarker && operand.empty();
        } else if (index >= 0 && pastedNext) {
            const auto& raw = arguments[std::size_t(index)];
            out.insert(out.end(), raw.begin(), raw.end());
            placemarker = raw.empty();
        } else if (index >= 0) {
            auto& done = expanded[std::size_t(index)];
            if (!done) {
                done.emplace();
                const auto& raw = arguments[std::size_t(index)];
                // The argument is expanded by itself, from a copy, so a call in it cannot take
                // tokens from behind the argument.
                if (!expand(Input(raw.begin(), raw.end()), *done, depth + 1)) return false;
            }
            out.insert(out.end(), done->begin(), done->end());
            placemarker = false;
        } else {
            out.push_back(token);
            placemarker = false;
        }
        // Checked after each step, so that `out` cannot grow far past the limit. made_ adds up all
        // replacements of this object, since macros that each name the one before twice double the
        // tokens at every level.
        if (made_ + out.size() > kMaxTokens) return tooLong();
    }
    made_ += out.size();
    return true;
}

bool MacroExpansion::tooLong() {
    return fail("macros expand to more than " + std::to_string(kMaxTokens) + " tokens", true);
}

bool MacroExpansion::paste(PpTokens& out, const PpTokens& right) {
    if (right.empty()) return true;
    if (out.empty()) return fail("'##' has nothing on its left");
    // Only the two tokens that touch are glued; the rest of `right` follows unchanged.
    const std::string text = out.back().text + right.front().text;
    PpTokens glued = tokenize(text);
    // Reading the text again finds its new kind: "<" and "<" become the operator "<<", while "+"
    // and "1" remain two tokens and are refused. A name made here can itself be a macro when the
    // replacement is scanned again.
    if (glued.size() != 1) return fail("pasting gives " + quoted(text) + ", which is not one token");
    glued[0].hidden = out.back().hidden;
    out.back() = std::move(glued[0]);
    out.insert(out.end(), right.begin() + 1, right.end());
    return true;
}

}  // namespace hshtab::extract
