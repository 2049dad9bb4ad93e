// The value of an #if expression once its macros are expanded (macro_expansion.h), as C's
// preprocessor computes it: integers are intmax_t or uintmax_t (64 bits), an operation on
// an unsigned operand is unsigned (C's usual conversions), so -1 < 0u is false; a name
// left after expansion is 0; the operand && || and ?: do not take is not evaluated, so a
// division by zero there is no fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "extract/condition_tokens.h"
#include "extract/macro_expansion.h"

namespace hshtab::extract {

struct PpValue {
    std::uint64_t bits = 0;
    bool isUnsigned = false;
};

class ConditionValue {
public:
    static constexpr int kMaxNesting = 256;

    explicit ConditionValue(const PpTokens& tokens) : tokens_(tokens) {}

    // The value, or nothing once fault() says why.
    std::optional<PpValue> value();
    const ExpansionFault& fault() const { return fault_; }

private:
    PpValue comma();
    PpValue conditional();
    PpValue binary(int level);
    PpValue apply(const std::string& op, PpValue a, PpValue b);
    PpValue unary();
    PpValue primary();
    PpValue number(const std::string& text);
    PpValue character(const std::string& text);

    bool accept(std::string_view punctuator);
    bool nested();
    PpValue fail(std::string why, bool beyondLimit = false);

    const PpTokens& tokens_;
    std::size_t at_ = 0;
    int nesting_ = 0;
    int unevaluated_ = 0;  // > 0 inside an operand that && || or ?: does not take
    ExpansionFault fault_;
};

// The truth of `expression` (the text after #if or #elif) where `macros` are defined;
// nothing once `fault` says why it cannot be decided.
std::optional<bool> decideCondition(std::string_view expression, const Macros& macros, ExpansionFault& fault);

}  // namespace hshtab::extract
