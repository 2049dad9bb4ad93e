// Reading printf conversions and comparing two formats; see printf_format.h.
#include "review/printf_format.h"

#include <algorithm>

namespace hshtab::review {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A "%" cut into its parts, before the arguments are numbered.
struct Spec {
    std::size_t position = 0;          // "m$" of the value, 0 when sequential
    bool widthStar = false;
    std::size_t widthPosition = 0;     // "*m$"
    bool precisionStar = false;
    std::size_t precisionPosition = 0;
    // Type of the converted value only; a "*" takes an int of its own, which ArgumentNumbering
    // adds.
    ArgumentType type;
};

// Reads the text of one conversion from just after its "%"; each method moves `at` past what
// it reads and leaves it where it stops.
class SpecReader {
public:
    SpecReader(std::string_view text, std::size_t at, PrintfDialect dialect)
        : text_(text), at_(at), dialect_(dialect) {}

    // The conversion when one is there, ending at end(); otherwise nothing, and fault() says why.
    std::optional<Spec> read() {
        // The parts are read in the order printf fixes. "%2$-*1$.3ld" gives position 2, the flag
        // "-", a width from argument 1, a skipped precision and a signed long. In "%08d" the
        // digits are not followed by "$", so readPosition takes nothing, and "0" is read as a flag
        // and "8" as the width.
        Spec spec;
        spec.position = readPosition();
        // In a translation gettext reads "I" as a flag, so "%I64d" is an int 64 wide there.
        const std::string_view flags = dialect_ == PrintfDialect::gettextMsgstr ? "-+ #0'I" : "-+ #0'";
        while (at_ < text_.size() && flags.find(text_[at_]) != std::string_view::npos) ++at_;
        if (!readStarOrDigits(spec.widthStar, spec.widthPosition)) return std::nullopt;
        // A "." with no digits after it is accepted too, as in "%.f".
        if (peek() == '.') {
            ++at_;
            if (!readStarOrDigits(spec.precisionStar, spec.precisionPosition)) return std::nullopt;
        }
        const auto size = readSize();
        if (!size) return std::nullopt;
        const auto type = readConversion(*size);
        if (!type) return std::nullopt;
        spec.type = *type;
        return spec;
    }
    // After a successful read() this is just past the conversion letter, so end() minus the offset
    // of the "%" is the length of the whole conversion.
    std::size_t end() const { return at_; }
    const char* fault() const { return fault_; }

private:
    // The prefixes as they are spelled; integerSize merges those that mean the same argument.
    enum class Size { none, hh, h, l, ll, L, q, j, z, t, I, I32, I64, w };

    // Gives NUL past the end, so the loops that look ahead stop there without a bounds check of
    // their own.
    char peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

    // "m$" with m from 1, or 0 with nothing read.
    std::size_t readPosition() {
        // At most nine digits are taken, which keeps `value` from overflowing. A longer number has
        // no "$" at the tenth place and so is no position. `at_` moves only once the "$" is seen,
        // which leaves the digits of "%10d" to be read as a width.
        std::size_t digits = 0, value = 0;
        while (isDigit(peek(digits)) && digits < 9) value = value * 10 + std::size_t(peek(digits++) - '0');
        if (digits == 0 || peek(digits) != '$' || value == 0) return 0;
        at_ += digits + 1;
        return value;
    }

    // Digits are skipped without keeping their value, since a fixed width or precision takes no
    // argument. A "*" does take one: "*2$" sets position 2, and a plain "*" leaves 0, the next in
    // sequence. Reading neither is fine as well.
    bool readStarOrDigits(bool& star, std::size_t& position) {
        if (peek() == '*') {
            ++at_;
            star = true;
            position = readPosition();
            return true;
        }
        while (isDigit(peek())) ++at_;
        return true;
    }

    std::optional<Size> readSize() {
        const std::string_view rest = text_.substr(at_);
        struct Prefix { std::string_view text; Size size; };
        // Longest first, so that "ll" is not read as "l" and "I64" not as "I".
        static constexpr Prefix prefixes[] = {
            {"I64", Size::I64}, {"I32", Size::I32}, {"hh", Size::hh}, {"ll", Size::ll}, {"h", Size::h},
            {"l", Size::l},     {"L", Size::L},     {"q", Size::q},   {"j", Size::j},   {"z", Size::z},
            {"t", Size::t},     {"I", Size::I},     {"w", Size::w},
        };
        // Outside the windows dialect the prefixes that only Windows has are passed over. In a
        // gettextMsgid text "%I64d" therefore has no size, and readConversion then refuses the "I"
        // as a letter.
        for (const auto& prefix : prefixes)
            if (rest.starts_with(prefix.text) && (dialect_ == PrintfDialect::windows || !isWindowsOnly(prefix.size))) {
                at_ += prefix.text.size();
                return prefix.size;
            }
        return Size::none;
    }

    static bool isWindowsOnly(Size size) { return size == Size::I || size == Size::I32 || size == Size::I64 || size == Size::w; }

    // Spellings of one argument size become equal here, so "%I64d" and "%lld" compare as the same
    // type, and so do "%Iu" and "%zu". The prefix "w" fits no integer and gives nothing, which
    // integer() turns into a fault.
    std::optional<ArgumentSize> integerSize(Size size) {
        switch (size) {
            case Size::none: case Size::I32: return ArgumentSize::plain;
            case Size::hh: return ArgumentSize::hh;
            case Size::h: return ArgumentSize::h;
            case Size::l: return ArgumentSize::l;
            case Size::ll: case Size::L: case Size::q: case Size::I64: return ArgumentSize::ll;
            case Size::j: return ArgumentSize::j;
            case Size::z: case Size::I: return ArgumentSize::z;
            case Size::t: return ArgumentSize::t;
            case Size::w: break;
        }
        return std::nullopt;
    }

    std::optional<ArgumentType> readConversion(Size size) {
        const char letter = peek();
        // Tested before `at_` moves, so that end() cannot pass the end of the text.
        if (letter == '\0') return refuse("'%' at the end of the text");
        ++at_;
        switch (letter) {
            case 'd': case 'i': return integer(ArgumentKind::signedInteger, size);
            case 'o': case 'u': case 'x': case 'X': return integer(ArgumentKind::unsignedInteger, size);
            case 'n': return integer(ArgumentKind::countPointer, size);
            case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
                // An "l" changes nothing for a floating-point argument: "%lf" and "%f" both take a
                // double. Only "L" makes another type of it.
                if (size == Size::none || size == Size::l) return ArgumentType{ArgumentKind::floating, ArgumentSize::plain};
                if (size == Size::L) return ArgumentType{ArgumentKind::floating, ArgumentSize::longDouble};
                return refuse("size prefix that does not fit a floating-point conversion");
            case 'c': return narrowOrWide(ArgumentKind::character, ArgumentKind::wideCharacter, size);
            case 's': return narrowOrWide(ArgumentKind::string, ArgumentKind::wideString, size);
            case 'C': case 'S':
                if (size != Size::none) return refuse("size prefix before a wide conversion");
                // The same type as narrowOrWide gives for an "l" prefix, so "%S" matches "%ls" and
                // "%C" matches "%lc".
                return ArgumentType{letter == 'C' ? ArgumentKind::wideCharacter : ArgumentKind::wideString};
            case 'p':
                if (size != Size::none) return refuse("size prefix before '%p'");
                return ArgumentType{ArgumentKind::pointer};
            default: return refuse("'%' followed by no conversion letter");
        }
    }

    std::optional<ArgumentType> integer(ArgumentKind kind, Size size) {
        const auto argumentSize = integerSize(size);
        if (!argumentSize) return refuse("size prefix that does not fit an integer conversion");
        return ArgumentType{kind, *argumentSize};
    }

    // An "h" asks for the narrow type, which makes "%hs" equal to "%s". "w" gets here only in the
    // windows dialect, as readSize skips it in the others.
    std::optional<ArgumentType> narrowOrWide(ArgumentKind narrow, ArgumentKind wide, Size size) {
        if (size == Size::none || size == Size::h) return ArgumentType{narrow};
        if (size == Size::l || size == Size::w) return ArgumentType{wide};
        return refuse("size prefix that does not fit a character or string conversion");
    }

    // Returns nullopt_t, so that a caller can record the reason and give up in one statement.
    std::nullopt_t refuse(const char* why) {
        fault_ = why;
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t at_;
    PrintfDialect dialect_;
    const char* fault_ = "'%' followed by no conversion letter";
};

// Gives each spec's arguments their positions and collects the type each position must have.
class ArgumentNumbering {
public:
    // Writes straight into `format`, which has to outlive this object. add() is called in the
    // order of the text, as sequential arguments are numbered by it, and finish() once after the
    // last.
    explicit ArgumentNumbering(PrintfFormat& format) : format_(format) {}

    void add(const Spec& spec, std::size_t offset, std::size_t length) {
        const bool positional = spec.position != 0;
        // The first conversion settles whether the format is positional; later ones are held to
        // that.
        if (!decided_) {
            decided_ = true;
            positional_ = positional;
        } else if (positional != positional_) {
            fault("positional and sequential arguments mixed", offset);
        }
        // A width and a precision taken from arguments come before the value, as printf reads
        // them: "%*.*f" uses argument 1 for the width, 2 for the precision and 3 for the double.
        // Taking the value first would shift all three.
        if (spec.widthStar) take(spec.widthPosition, {ArgumentKind::signedInteger}, offset);
        if (spec.precisionStar) take(spec.precisionPosition, {ArgumentKind::signedInteger}, offset);
        const std::size_t argument = take(spec.position, spec.type, offset);
        format_.conversions.push_back({offset, length, argument, spec.type});
    }

    // Only explicit positions can leave a gap: "%1$s %3$d" makes three arguments, of which the
    // second has no type. The offset is 0 because the fault belongs to no single place in the
    // text.
    void finish() {
        for (std::size_t i = 0; i < used_.size(); ++i)
            if (!used_[i]) fault("argument " + std::to_string(i + 1) + " is never used", 0);
    }

private:
    // The position of an argument: `position` when given, else the next in sequence.
    std::size_t take(std::size_t position, ArgumentType type, std::size_t offset) {
        // Reached by a "*" without a position inside a positional conversion, as in "%1$*d".
        if (positional_ && position == 0) fault("positional and sequential arguments mixed", offset);
        const std::size_t argument = position != 0 ? position : ++sequential_;
        // `arguments` and `used_` grow together, so one index serves both. A position may jump
        // ahead of the arguments seen so far; the slots between stay unused until a later
        // conversion names them.
        if (argument > format_.arguments.size()) {
            format_.arguments.resize(argument);
            used_.resize(argument, false);
        }
        // Bound after the resize above, which may move the elements.
        auto& slot = format_.arguments[argument - 1];
        // An argument may be used twice if the types agree: "%1$d %1$d" is accepted, "%1$d %1$s"
        // is a fault. The slot keeps the type it was given first.
        if (used_[argument - 1] && slot != type)
            fault("argument " + std::to_string(argument) + " is given two types", offset);
        if (!used_[argument - 1]) slot = type;
        used_[argument - 1] = true;
        return argument;
    }

    void fault(std::string why, std::size_t offset) {
        // The first fault wins, and its offset stays with it. Faults noted by parsePrintfFormat
        // count as well, so finish() does not replace an unreadable conversion by an unused
        // argument.
        if (!format_.fault.empty()) return;
        format_.fault = std::move(why);
        format_.faultOffset = offset;
    }

    PrintfFormat& format_;
    bool decided_ = false;
    bool positional_ = false;
    std::size_t sequential_ = 0;
    std::vector<bool> used_;
};

const char* sizeWords(ArgumentSize size, bool isUnsigned) {
    switch (size) {
        case ArgumentSize::plain: return isUnsigned ? "unsigned int" : "int";
        case ArgumentSize::hh: return isUnsigned ? "unsigned char" : "signed char";
        case ArgumentSize::h: return isUnsigned ? "unsigned short" : "short";
        case ArgumentSize::l: return isUnsigned ? "unsigned long" : "long";
        case ArgumentSize::ll: return isUnsigned ? "unsigned long long" : "long long";
        case ArgumentSize::j: return isUnsigned ? "uintmax_t" : "intmax_t";
        case ArgumentSize::z: return isUnsigned ? "size_t" : "ssize_t";
        case ArgumentSize::t: return "ptrdiff_t";
        case ArgumentSize::longDouble: return "long double";
    }
    return "int";
}

}  // namespace

std::string describe(const ArgumentType& type) {
    switch (type.kind) {
        case ArgumentKind::signedInteger: return sizeWords(type.size, false);
        case ArgumentKind::unsignedInteger: return sizeWords(type.size, true);
        case ArgumentKind::floating: return type.size == ArgumentSize::longDouble ? "long double" : "double";
        case ArgumentKind::character: return "char";
        case ArgumentKind::wideCharacter: return "wide char";
        case ArgumentKind::string: return "string";
        case ArgumentKind::wideString: return "wide string";
        case ArgumentKind::pointer: return "pointer";
        // The size names what the pointer points to: "%hhn" is "pointer to signed char (%n)".
        case ArgumentKind::countPointer: return std::string("pointer to ") + sizeWords(type.size, false) + " (%n)";
    }
    return "argument";
}

bool PrintfFormat::holdsCountConversion() const {
    return std::any_of(conversions.begin(), conversions.end(),
                       [](const Conversion& c) { return c.type.kind == ArgumentKind::countPointer; });
}

PrintfFormat parsePrintfFormat(std::string_view text, PrintfDialect dialect) {
    PrintfFormat format;
    ArgumentNumbering numbering(format);
    for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at)) {
        // Both characters are skipped, or the second "%" would start a conversion: "%%d" is a
        // literal percent and the letter "d".
        if (at + 1 < text.size() && text[at + 1] == '%') {
            format.literalPercents.push_back(at);
            at += 2;
            continue;
        }
        // A space is a flag, so a percent sign in prose can read as a conversion: "50% of it"
        // holds "% o", an unsigned int.
        SpecReader reader(text, at + 1, dialect);
        if (const auto spec = reader.read()) {
            numbering.add(*spec, at, reader.end() - at);
            at = reader.end();
            continue;
        }
        // An unreadable conversion does not end the parse, and a fault that is already there is
        // kept.
        if (format.fault.empty()) {
            format.fault = reader.fault();
            format.faultOffset = at;
        }
        // Goes on right after the "%", not where the reader stopped, so conversions further on are
        // still collected: in "%y %d" the "%d" becomes argument 1.
        ++at;
    }
    numbering.finish();
    return format;
}

bool isPrintfFormat(std::string_view text) { return parsePrintfFormat(text).isFormat(); }

std::optional<std::string> compareFormats(const PrintfFormat& base, const PrintfFormat& translation,
                                          bool fewerAllowed) {
    // Only the translation is checked for faults; a caller that needs a well-formed base has to
    // test it first, as gettextAcceptsFormats does. The offset counts from 0, the message from 1.
    if (!translation.isWellFormed())
        return "no valid format here (" + translation.fault + " at byte " + std::to_string(translation.faultOffset + 1) + ")";
    const auto here = translation.arguments.size(), there = base.arguments.size();
    // Past this test `here` is at most `there`, which keeps the index into the base's arguments
    // below in range.
    if (here != there && !(fewerAllowed && here < there))
        return std::to_string(here) + (here == 1 ? " argument" : " arguments") + " here, " + std::to_string(there) +
               " in the base";
    // Compared by argument number, not by place in the text, so "%2$s %1$d" matches "%d %s". With
    // fewer allowed, only arguments at the end may be missing: for "%s: %d", "%s" passes, but "%d"
    // fails because argument 1 has to be a string.
    for (std::size_t i = 0; i < here; ++i)
        if (translation.arguments[i] != base.arguments[i])
            return "argument " + std::to_string(i + 1) + " is '" + describe(translation.arguments[i]) + "' here, '" +
                   describe(base.arguments[i]) + "' in the base";
    return std::nullopt;
}

bool gettextAcceptsFormats(std::string_view base, std::string_view translation) {
    const auto msgid = parsePrintfFormat(base, PrintfDialect::gettextMsgid);
    // A base that does not parse gives nothing to compare with, so any translation is accepted.
    // "%I64d" is such a base in the gettextMsgid dialect.
    if (!msgid.isWellFormed()) return true;
    return !compareFormats(msgid, parsePrintfFormat(translation, PrintfDialect::gettextMsgstr));
}

}  // namespace hshtab::review
