// Finds the keys a C or C++ source uses: the string literal at a given argument of each call
// of a given function (getString's second), from the tokens of c_lexer.h.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/finding.h"
#include "extract/key_uses.h"

namespace hshtab::extract {

// A function whose argument `argument` (from 1) is a key: getString:2, TR:1; with a count
// argument, the key of a text with plural forms: plural:1,2.
struct Keyword {
    std::string name;
    std::size_t argument;
    std::size_t countArgument = 0;  // 0: none
};

inline const Keyword kDefaultKeyword{"getString", 2};

// "NAME:ARG" or "NAME:ARG,COUNT" as a keyword; nothing unless NAME is an identifier and ARG
// and COUNT are two different numbers from 1.
std::optional<Keyword> parseKeyword(std::string_view text);

// Reads `text` (the file `file`) and tells `uses` each key at a keyword's argument: an
// argument that is nothing but string literals, joined and decoded as the compiler joins and
// decodes them. An argument that holds anything else (a variable, a macro, "A" + x) names no
// key. Texts that cannot be keys are warnings, faults of the lexer errors, to `findings`.
void readCSource(std::string_view text, const std::string& file, std::span<const Keyword> keywords,
                 KeyUseSink& uses, base::FindingSink& findings);

}  // namespace hshtab::extract
