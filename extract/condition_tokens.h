// The preprocessing tokens of a directive line and the macros a script #defines, as
// macro_expansion.h expands them and condition_value.h evaluates them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hshtab::extract {

struct Macro;

enum class PpKind { name, number, character, string, punctuator, other };

struct PpToken {
    PpKind kind = PpKind::other;
    std::string text;
    // The macros whose expansion this token came out of: a name among them is not expanded
    // again. Sorted, so that sets are joined and met in one pass.
    std::vector<const Macro*> hidden;

    bool is(std::string_view punctuator) const { return kind == PpKind::punctuator && text == punctuator; }
};

using PpTokens = std::vector<PpToken>;

// Never fails: a quote without its end, or a byte C has no use for, is an `other` token.
PpTokens tokenize(std::string_view text);

struct Macro {
    bool functionLike = false;
    bool variadic = false;                // the last parameter is "...", named __VA_ARGS__
    std::vector<std::string> parameters;
    PpTokens body;

    int parameter(const PpToken& token) const;  // its index, or -1
};

using Macros = std::map<std::string, Macro, std::less<>>;

// The macro `#define NAME rest` makes: function-like when `rest` starts with "(" (no blank
// between). Nothing when its parameter list is not one, which a compiler refuses too.
std::optional<Macro> defineMacro(std::string_view rest);

}  // namespace hshtab::extract
