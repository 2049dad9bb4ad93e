// hshtab_plural.hpp: the plural rules of languages and the key convention of plural forms,
// shared by the C++ interface (hshtab.hpp) and the translation workflow. C++17, header only.
//
// Key convention: a text with plural forms is stored as ordinary entries. Form 0 lives under
// the key itself, so getString and Table::text still find it; form N (N >= 1) under the key
// followed by "[N]", the way a PO file numbers msgstr[N]:
//
//     $$IDS_FILES_COPIED=%d soubor zkopírován
//     $$IDS_FILES_COPIED[1]=%d soubory zkopírovány
//     $$IDS_FILES_COPIED[2]=%d souborů zkopírováno
//
// The rule of a language picks the form for a count exactly as gettext's Plural-Forms
// expression for that language does (the expression is kept here too, for PO headers). A
// language is named by its primary language identifier, the low 10 bits of a LANGID, as a
// table's LS_USPRIMARYLANGUAGE entry names it; a number without a rule of its own, or no
// number, takes gettext's own default, two forms with "n != 1".
#ifndef HSHTAB_PLURAL_HPP
#define HSHTAB_PLURAL_HPP

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hshtab {
namespace plural {

struct Rule {
    int forms;                              // nplurals
    const char* expression;                 // the value of a PO header's Plural-Forms field
    int (*choose)(unsigned long long n);    // the form for n, 0 <= form < forms
};

namespace detail {

using N = unsigned long long;
inline int onlyOne(N) { return 0; }
inline int notOne(N n) { return n != 1; }
inline int aboveOne(N n) { return n > 1; }
inline int icelandic(N n) { return n % 10 != 1 || n % 100 == 11; }
inline int macedonian(N n) { return n % 10 == 1 && n % 100 != 11 ? 0 : 1; }
inline int filipino(N n) { return n == 1 || n == 2 || n == 3 || (n % 10 != 4 && n % 10 != 6 && n % 10 != 9) ? 0 : 1; }
inline int latvian(N n) { return n % 10 == 1 && n % 100 != 11 ? 0 : n != 0 ? 1 : 2; }
inline int oneTwoOther(N n) { return n == 1 ? 0 : n == 2 ? 1 : 2; }
inline int romanian(N n) { return n == 1 ? 0 : (n == 0 || (n % 100 > 0 && n % 100 < 20)) ? 1 : 2; }
inline bool endsInTwoToFour(N n) { return n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20); }
inline int lithuanian(N n) {
    return n % 10 == 1 && n % 100 != 11 ? 0 : n % 10 >= 2 && (n % 100 < 10 || n % 100 >= 20) ? 1 : 2;
}
inline int eastSlavic(N n) { return n % 10 == 1 && n % 100 != 11 ? 0 : endsInTwoToFour(n) ? 1 : 2; }
inline int czech(N n) { return n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2; }
inline int polish(N n) { return n == 1 ? 0 : endsInTwoToFour(n) ? 1 : 2; }
inline int slovenian(N n) { return n % 100 == 1 ? 0 : n % 100 == 2 ? 1 : n % 100 == 3 || n % 100 == 4 ? 2 : 3; }
inline int scottishGaelic(N n) { return n == 1 || n == 11 ? 0 : n == 2 || n == 12 ? 1 : n > 2 && n < 20 ? 2 : 3; }
inline bool outside(N n, N low, N high) { return n < low || n > high; }
inline int breton(N n) {
    const N tens = n % 100;
    if (n % 10 == 1 && tens != 11 && tens != 71 && tens != 91) return 0;
    if (n % 10 == 2 && tens != 12 && tens != 72 && tens != 92) return 1;
    if ((n % 10 == 3 || n % 10 == 4 || n % 10 == 9) && outside(tens, 10, 19) && outside(tens, 70, 79) &&
        outside(tens, 90, 99))
        return 2;
    return n != 0 && n % 1000000 == 0 ? 3 : 4;
}
inline int arabic(N n) { return n == 0 ? 0 : n == 1 ? 1 : n == 2 ? 2 : n % 100 >= 3 && n % 100 <= 10 ? 3 : n % 100 >= 11 ? 4 : 5; }
inline int welsh(N n) { return n == 0 ? 0 : n == 1 ? 1 : n == 2 ? 2 : n == 3 ? 3 : n == 6 ? 4 : 5; }

// The expressions are gettext's where msginit knows the language, CLDR's integer rules written
// in gettext's syntax otherwise.
inline constexpr Rule kOnlyOne{1, "nplurals=1; plural=0;", onlyOne};
inline constexpr Rule kNotOne{2, "nplurals=2; plural=(n != 1);", notOne};
inline constexpr Rule kAboveOne{2, "nplurals=2; plural=(n > 1);", aboveOne};
inline constexpr Rule kIcelandic{2, "nplurals=2; plural=(n%10!=1 || n%100==11);", icelandic};
inline constexpr Rule kMacedonian{2, "nplurals=2; plural=(n%10==1 && n%100!=11 ? 0 : 1);", macedonian};
inline constexpr Rule kFilipino{
    2, "nplurals=2; plural=(n==1 || n==2 || n==3 || (n%10!=4 && n%10!=6 && n%10!=9) ? 0 : 1);", filipino};
inline constexpr Rule kLatvian{3, "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2);", latvian};
inline constexpr Rule kIrish{3, "nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;", oneTwoOther};
inline constexpr Rule kRomanian{
    3, "nplurals=3; plural=n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2;", romanian};
inline constexpr Rule kLithuanian{
    3, "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || n%100>=20) ? 1 : 2);",
    lithuanian};
inline constexpr Rule kEastSlavic{
    3, "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
    eastSlavic};
inline constexpr Rule kCzech{3, "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;", czech};
inline constexpr Rule kPolish{
    3, "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);", polish};
inline constexpr Rule kSlovenian{
    4, "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);", slovenian};
inline constexpr Rule kScottishGaelic{
    4, "nplurals=4; plural=(n==1 || n==11) ? 0 : (n==2 || n==12) ? 1 : (n > 2 && n < 20) ? 2 : 3;",
    scottishGaelic};
inline constexpr Rule kBreton{
    5,
    "nplurals=5; plural=(n%10==1 && n%100!=11 && n%100!=71 && n%100!=91 ? 0 : "
    "n%10==2 && n%100!=12 && n%100!=72 && n%100!=92 ? 1 : "
    "(n%10==3 || n%10==4 || n%10==9) && (n%100<10 || n%100>19) && (n%100<70 || n%100>79) && "
    "(n%100<90 || n%100>99) ? 2 : n!=0 && n%1000000==0 ? 3 : 4);",
    breton};
inline constexpr Rule kArabic{
    6, "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5);",
    arabic};
inline constexpr Rule kWelsh{
    6, "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n==3 ? 3 : n==6 ? 4 : 5);", welsh};

struct LanguageRule {
    int primaryLanguage;  // LANG_* of winnt.h
    const Rule* rule;
};

// Every primary language Windows gives an ANSI code page, and Armenian, Georgian and Hindi.
inline constexpr LanguageRule kLanguages[] = {
    {0x01, &kArabic},    {0x02, &kNotOne},     {0x03, &kNotOne},     {0x04, &kOnlyOne},
    {0x05, &kCzech},     {0x06, &kNotOne},     {0x07, &kNotOne},     {0x08, &kNotOne},
    {0x09, &kNotOne},    {0x0A, &kNotOne},     {0x0B, &kNotOne},     {0x0C, &kAboveOne},
    {0x0D, &kNotOne},    {0x0E, &kNotOne},     {0x0F, &kIcelandic},  {0x10, &kNotOne},
    {0x11, &kOnlyOne},   {0x12, &kOnlyOne},    {0x13, &kNotOne},     {0x14, &kNotOne},
    {0x15, &kPolish},    {0x16, &kNotOne},     {0x17, &kNotOne},     {0x18, &kRomanian},
    {0x19, &kEastSlavic}, {0x1A, &kEastSlavic}, {0x1B, &kCzech},     {0x1C, &kNotOne},
    {0x1D, &kNotOne},    {0x1E, &kOnlyOne},    {0x1F, &kNotOne},     {0x20, &kNotOne},
    {0x21, &kOnlyOne},   {0x22, &kEastSlavic}, {0x23, &kEastSlavic}, {0x24, &kSlovenian},
    {0x25, &kNotOne},    {0x26, &kLatvian},    {0x27, &kLithuanian}, {0x28, &kNotOne},
    {0x29, &kAboveOne},  {0x2A, &kOnlyOne},    {0x2B, &kAboveOne},   {0x2C, &kNotOne},
    {0x2D, &kNotOne},    {0x2E, &kSlovenian},  {0x2F, &kMacedonian}, {0x32, &kNotOne},
    {0x34, &kNotOne},    {0x35, &kAboveOne},   {0x36, &kNotOne},     {0x37, &kNotOne},
    {0x38, &kNotOne},    {0x39, &kAboveOne},   {0x3B, &kIrish},      {0x3C, &kIrish},
    {0x3E, &kOnlyOne},   {0x3F, &kNotOne},     {0x40, &kNotOne},     {0x41, &kNotOne},
    {0x42, &kNotOne},    {0x43, &kNotOne},     {0x44, &kOnlyOne},    {0x50, &kNotOne},
    {0x52, &kWelsh},     {0x56, &kNotOne},     {0x5D, &kIrish},      {0x62, &kNotOne},
    {0x64, &kFilipino},  {0x68, &kNotOne},     {0x6A, &kOnlyOne},    {0x6B, &kNotOne},
    {0x6C, &kAboveOne},  {0x6D, &kNotOne},     {0x6E, &kNotOne},     {0x6F, &kNotOne},
    {0x70, &kOnlyOne},   {0x7A, &kAboveOne},   {0x7C, &kNotOne},     {0x7E, &kBreton},
    {0x80, &kNotOne},    {0x82, &kAboveOne},   {0x83, &kNotOne},     {0x84, &kNotOne},
    {0x85, &kOnlyOne},   {0x86, &kNotOne},     {0x87, &kNotOne},     {0x88, &kOnlyOne},
    {0x8C, &kAboveOne},  {0x91, &kScottishGaelic}, {0x92, &kNotOne},
};

}  // namespace detail

// The rule of a primary language: gettext's default ("n != 1") for a number without a row.
inline const Rule& ruleOf(std::optional<int> primaryLanguage) {
    if (primaryLanguage)
        for (const auto& row : detail::kLanguages)
            if (row.primaryLanguage == *primaryLanguage) return *row.rule;
    return detail::kNotOne;
}

// Whether `primaryLanguage` has a rule of its own (not gettext's default).
inline bool hasOwnRule(int primaryLanguage) {
    for (const auto& row : detail::kLanguages)
        if (row.primaryLanguage == primaryLanguage) return true;
    return false;
}

// The key under which form `form` of `key` is stored: `key` itself for form 0, "key[N]" else.
inline std::string formKey(std::string_view key, int form) {
    std::string result(key);
    if (form > 0) {
        result += '[';
        result += std::to_string(form);
        result += ']';
    }
    return result;
}

// A stored key read by the convention: the key of form 0 and the form it holds.
struct FormOfKey {
    std::string_view base;
    int form;
};

// "IDS_X[2]" is form 2 of "IDS_X"; a key without a well-formed "[N]" at its end (N from 1
// to 99, no leading zero) is form 0 of itself.
inline FormOfKey formOfKey(std::string_view key) {
    const std::size_t open = key.rfind('[');
    if (open == std::string_view::npos || open == 0 || key.back() != ']') return {key, 0};
    const std::string_view digits = key.substr(open + 1, key.size() - open - 2);
    if (digits.empty() || digits.size() > 2 || digits[0] == '0') return {key, 0};
    int form = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return {key, 0};
        form = form * 10 + (c - '0');
    }
    return {key.substr(0, open), form};
}

}  // namespace plural
}  // namespace hshtab

#endif  // HSHTAB_PLURAL_HPP
