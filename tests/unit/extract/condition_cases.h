// The macros the tests of #if conditions define, as the lines of a script.
#pragma once

#include <string_view>

namespace hshtab::testing {

// Unbracketed bodies, unsigned values, a macro naming itself, two naming each other,
// function-like, variadic and pasting macros.
constexpr std::string_view kConditionMacros = R"(#define TWO 1 + 1
#define NEG -1
#define UONE 1u
#define BIG 0xFFFFFFFFFFFFFFFF
#define SELF (SELF + 2)
#define PING PONG + 1
#define PONG PING * 3
#define F(x) x * 2
#define G(a, b) a - b
#define H(x) F(x) + SELF
#define ID(x) x
#define CAT(a, b) a ## b
#define V(...) __VA_ARGS__
#define EMPTY
#define APPLY(m, x) m(x)
)";

}  // namespace hshtab::testing
