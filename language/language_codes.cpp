// ISO 639 codes of primary languages; see language_codes.h.
#include "language/language_codes.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace hshtab::language {

namespace {

// Translates between ISO 639 codes and Windows primary language identifiers through one table,
// searched from the top in both directions. Several codes may lead to one identifier, while the
// way back gives a single code. The identifiers whose code page cannot be looked up are tested
// apart from the table.
struct Code {
    int primary;       // LANG_* of winnt.h
    const char* code;  // ISO 639-1 where there is one; the first row of an identifier is the one written
};

// Row order matters: 0x14 is written as "nb" because that row precedes "no" and "nn", which are
// only read. Codes must be lowercase to match.
constexpr Code kCodes[] = {
    {0x01, "ar"}, {0x02, "bg"}, {0x03, "ca"}, {0x04, "zh"}, {0x05, "cs"}, {0x06, "da"}, {0x07, "de"},
    {0x08, "el"}, {0x09, "en"}, {0x0a, "es"}, {0x0b, "fi"}, {0x0c, "fr"}, {0x0d, "he"}, {0x0e, "hu"},
    {0x0f, "is"}, {0x10, "it"}, {0x11, "ja"}, {0x12, "ko"}, {0x13, "nl"}, {0x14, "nb"}, {0x15, "pl"},
    {0x16, "pt"}, {0x17, "rm"}, {0x18, "ro"}, {0x19, "ru"}, {0x1a, "hr"}, {0x1b, "sk"}, {0x1c, "sq"},
    {0x1d, "sv"}, {0x1e, "th"}, {0x1f, "tr"}, {0x20, "ur"}, {0x21, "id"}, {0x22, "uk"}, {0x23, "be"},
    {0x24, "sl"}, {0x25, "et"}, {0x26, "lv"}, {0x27, "lt"}, {0x28, "tg"}, {0x29, "fa"}, {0x2a, "vi"},
    {0x2b, "hy"}, {0x2c, "az"}, {0x2d, "eu"}, {0x2f, "mk"}, {0x36, "af"}, {0x37, "ka"}, {0x38, "fo"},
    {0x39, "hi"}, {0x3c, "ga"}, {0x3e, "ms"}, {0x3f, "kk"}, {0x40, "ky"}, {0x41, "sw"}, {0x43, "uz"},
    {0x44, "tt"}, {0x50, "mn"}, {0x52, "cy"}, {0x56, "gl"}, {0x62, "fy"}, {0x6e, "lb"},
    // Other codes of an identifier above.
    {0x14, "no"}, {0x14, "nn"}, {0x1a, "sr"}, {0x1a, "bs"}, {0x0d, "iw"}, {0x21, "in"},
};

}  // namespace

std::optional<int> primaryLanguageOfCode(std::string_view code) {
    // "sr@latin" is cut to "sr" and gives 0x1a; a code without a separator is kept whole.
    std::string letters(code.substr(0, code.find_first_of("_-.@")));
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(letters.begin(), letters.end(), letters.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& row : kCodes)
        if (letters == row.code) return row.primary;
    return std::nullopt;
}

std::string_view codeOfPrimaryLanguage(int primaryLanguage) {
    for (const auto& row : kCodes)
        if (row.primary == primaryLanguage) return row.code;
    // An identifier may have a code page yet no code here, as 0x2e does.
    return {};
}

bool sharesOneIdentifier(int primaryLanguage) { return primaryLanguage == 0x04 || primaryLanguage == 0x1a; }

}  // namespace hshtab::language
