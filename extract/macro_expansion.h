// The macro expansion of an #if line before it is evaluated, as C's preprocessor does it:
// object-like and function-like macros (arguments expanded first, # and ## applied to them
// as written, "..." and __VA_ARGS__), the result scanned again, and a macro's own name
// inside its expansion left as it is (it then counts as 0). "defined NAME" and
// "defined(NAME)" become 1 or 0 where the line is scanned, NAME never expanded; written in a
// macro's argument, NAME is expanded with the argument first, as compilers do.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "extract/condition_tokens.h"

namespace hshtab::extract {

// Why a line could not be expanded. `beyondLimit` tells a limit of this reader (the number
// of tokens expansions make, the depth of macro calls within arguments) from a line a
// compiler would refuse too.
struct ExpansionFault {
    std::string why;
    bool beyondLimit = false;
};

class MacroExpansion {
public:
    static constexpr std::size_t kMaxTokens = 1 << 16;
    static constexpr int kMaxDepth = 64;

    explicit MacroExpansion(const Macros& macros) : macros_(macros) {}

    // The tokens of `line` with every macro expanded; false once fault() says why.
    bool expand(PpTokens line, PpTokens& out);
    const ExpansionFault& fault() const { return fault_; }

private:
    using Input = std::deque<PpToken>;
    using Arguments = std::vector<PpTokens>;

    bool expand(Input input, PpTokens& out, int depth);
    bool replaceDefined(Input& input, PpTokens& out);
    bool collectArguments(Input& input, const std::string& name, const Macro& macro, Arguments& arguments,
                          PpToken& close);
    bool substitute(const Macro& macro, const Arguments& arguments, int depth, PpTokens& out);
    bool paste(PpTokens& out, const PpTokens& right);
    bool fail(std::string why, bool beyondLimit = false);
    bool tooLong();

    const Macros& macros_;
    std::size_t made_ = 0;  // tokens the expansions made so far
    ExpansionFault fault_;
};

}  // namespace hshtab::extract
