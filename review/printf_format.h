// printf conversions of a text, read as the C library reads them (with the Windows size
// prefixes I, I32 and I64), and two formats compared by the arguments they consume, as
// gettext's `msgfmt -c` compares c-format strings.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hshtab::review {

// What a conversion takes from the argument list. Conversions of one kind and size take
// the same argument: %d and %i alike, %o, %u, %x and %X alike, %d and %u not.
enum class ArgumentKind {
    signedInteger,    // d i, and the int of a "*" width or precision
    unsignedInteger,  // o u x X
    floating,         // e E f F g G a A
    character,        // c, hc
    wideCharacter,    // lc, wc, C
    string,           // s, hs
    wideString,       // ls, ws, S
    pointer,          // p
    countPointer,     // n: printf writes through it
};

enum class ArgumentSize {
    plain,
    hh,         // char
    h,          // short
    l,          // long
    ll,         // long long; also q and the 64 bits of I64
    j,          // intmax_t
    z,          // size_t; also I (Windows)
    t,          // ptrdiff_t
    longDouble, // L
};

struct ArgumentType {
    ArgumentKind kind = ArgumentKind::signedInteger;
    ArgumentSize size = ArgumentSize::plain;
    bool operator==(const ArgumentType&) const = default;
};

// Words for a message: "int", "unsigned long", "string", "double", "wide string", ...
std::string describe(const ArgumentType& type);

// One "%...X" of a text; "%%" is no conversion.
struct Conversion {
    std::size_t offset = 0;    // of its "%"
    std::size_t length = 0;    // from the "%" through the conversion letter
    std::size_t argument = 0;  // the position of the argument it prints, from 1
    ArgumentType type;
};

// The conversions of a text and the arguments they consume, by position.
struct PrintfFormat {
    std::vector<Conversion> conversions;  // in text order
    std::vector<std::size_t> literalPercents;  // offsets of each "%%"
    // arguments[i] is what argument i + 1 must be; "*" widths and precisions count.
    std::vector<ArgumentType> arguments;
    // Why the text is not a well-formed format: a "%" that starts no conversion, positional
    // and sequential arguments mixed, an argument given two types, a position left out.
    // Empty when well-formed.
    std::string fault;
    std::size_t faultOffset = 0;

    bool isWellFormed() const { return fault.empty(); }
    // Well-formed and holding at least one conversion: a text printf reads as a format.
    bool isFormat() const { return isWellFormed() && !conversions.empty(); }
    bool holdsCountConversion() const;  // a "%n"
};

// Who reads the text: Windows' printf knows the size prefixes I, I32, I64 and w. gettext's
// `msgfmt -c` follows glibc's, which knows no "w" and reads "I" as a flag (locale digits)
// that only a translation may hold.
enum class PrintfDialect { windows, gettextMsgid, gettextMsgstr };

// Reads every "%" of `text`. A "%" that starts no valid conversion is noted as the fault and
// reading goes on after it, so the conversions that are valid are still listed.
PrintfFormat parsePrintfFormat(std::string_view text, PrintfDialect dialect = PrintfDialect::windows);

// True where every "%" starts a valid conversion or "%%" and there is at least one
// conversion: "Progress: 100%" is no format, "%d%%" is.
bool isPrintfFormat(std::string_view text);

// Nothing when `translation` consumes the arguments `base` consumes, in number, position and
// type; otherwise words saying the first difference ("3 arguments here, 2 in the base",
// "argument 2 is 'int' here, 'string' in the base", or the translation's fault). With
// `fewerAllowed`, a translation that consumes only the first arguments of the base is alike.
std::optional<std::string> compareFormats(const PrintfFormat& base, const PrintfFormat& translation,
                                          bool fewerAllowed = false);

// Whether `msgfmt -c` accepts `translation` for `base` in a c-format message: it checks only a
// base that is a well-formed format to it. "%I64d" for "%lld" is the same argument on
// Windows, an int 64 wide to gettext.
bool gettextAcceptsFormats(std::string_view base, std::string_view translation);

}  // namespace hshtab::review
