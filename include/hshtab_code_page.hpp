// hshtab_code_page.hpp: the language and the code page of a table, one rule for the library,
// the C++ interface (hshtab.hpp) and every tool. Header only (C++17), no windows.h.
//
// A table names its language under "LS_USPRIMARYLANGUAGE": a primary language identifier,
// read as getStringSetCharset reads it ("0x05" hexadecimal, "5" decimal; a whole language
// identifier such as "0x0405" is that number, which names no primary language). A table whose
// source declared its code page ("hshtab: code-page N") also holds it under "LS_CODEPAGE", in
// decimal ("1250", "950", "65001"). The texts of a table are in
//   1. the code page it declares, else
//   2. the ANSI code page Windows gives its language (65001, UTF-8, for a language Windows
//      writes in Unicode only), else
//   3. the process's own: a table without a language entry, or of a number no language has.
#ifndef HSHTAB_CODE_PAGE_HPP
#define HSHTAB_CODE_PAGE_HPP

#include <cstdio>
#include <cstdlib>

namespace hshtab::code_page {

inline constexpr char kLanguageKey[] = "LS_USPRIMARYLANGUAGE";
inline constexpr char kCodePageKey[] = "LS_CODEPAGE";
inline constexpr int kUtf8 = 65001;

// The number a "LS_USPRIMARYLANGUAGE" text stands for: hexadecimal after a leading "0x"
// (lowercase x, as sscanf "0x%x" reads it), decimal by atoi when that reads nothing, and 0
// when the text ends before a number.
inline int readLanguage(const char* text) noexcept {
    unsigned hexadecimal = 0;
    const int scanned = std::sscanf(text, "0x%x", &hexadecimal);
    if (scanned == 1) return int(hexadecimal);
    if (scanned == 0) return std::atoi(text);
    return 0;
}

// The code page a "LS_CODEPAGE" text declares: 1 to 65535 in decimal digits and nothing else;
// 0 for any other text, which declares nothing.
inline int readDeclared(const char* text) noexcept {
    if (!text || !*text) return 0;
    long value = 0;
    for (const char* at = text; *at; ++at) {
        if (*at < '0' || *at > '9') return 0;
        value = value * 10 + (*at - '0');
        if (value > 65535) return 0;
    }
    return int(value);
}

namespace detail {
struct LanguageRow {
    int primaryLanguage;
    int codePage;
};

// Windows' LOCALE_IDEFAULTANSICODEPAGE of the language's neutral locale ("az", not "az-Cyrl";
// "zh", which is "zh-Hans"), or of MAKELANGID(primary, SUBLANG_DEFAULT) where Windows has no
// neutral locale of the identifier (0x84, Alsatian); kUtf8 where Windows gives the language
// no ANSI code page (Hindi, Bengali, Armenian, Georgian, Amharic, Khmer, ...). Kazakh keeps
// 1251, the code page its tables have been read in, where newer locale data gives it none.
// Sorted by identifier; a test holds every row against Windows' own locale data.
inline constexpr LanguageRow kLanguages[] = {
    {0x01, 1256},  {0x02, 1251},  {0x03, 1252},  {0x04, 936},   {0x05, 1250},  {0x06, 1252},
    {0x07, 1252},  {0x08, 1253},  {0x09, 1252},  {0x0A, 1252},  {0x0B, 1252},  {0x0C, 1252},
    {0x0D, 1255},  {0x0E, 1250},  {0x0F, 1252},  {0x10, 1252},  {0x11, 932},   {0x12, 949},
    {0x13, 1252},  {0x14, 1252},  {0x15, 1250},  {0x16, 1252},  {0x17, 1252},  {0x18, 1250},
    {0x19, 1251},  {0x1A, 1250},  {0x1B, 1250},  {0x1C, 1250},  {0x1D, 1252},  {0x1E, 874},
    {0x1F, 1254},  {0x20, 1256},  {0x21, 1252},  {0x22, 1251},  {0x23, 1251},  {0x24, 1250},
    {0x25, 1257},  {0x26, 1257},  {0x27, 1257},  {0x28, 1251},  {0x29, 1256},  {0x2A, 1258},
    {0x2B, kUtf8}, {0x2C, 1254},  {0x2D, 1252},  {0x2E, 1252},  {0x2F, 1251},  {0x30, kUtf8},
    {0x31, kUtf8}, {0x32, 1252},  {0x33, kUtf8}, {0x34, 1252},  {0x35, 1252},  {0x36, 1252},
    {0x37, kUtf8}, {0x38, 1252},  {0x39, kUtf8}, {0x3A, kUtf8}, {0x3B, 1252},  {0x3C, 1252},
    {0x3D, kUtf8}, {0x3E, 1252},  {0x3F, 1251},  {0x40, 1251},  {0x41, 1252},  {0x42, 1250},
    {0x43, 1254},  {0x44, 1251},  {0x45, kUtf8}, {0x46, kUtf8}, {0x47, kUtf8}, {0x48, kUtf8},
    {0x49, kUtf8}, {0x4A, kUtf8}, {0x4B, kUtf8}, {0x4C, kUtf8}, {0x4D, kUtf8}, {0x4E, kUtf8},
    {0x4F, kUtf8}, {0x50, 1251},  {0x51, kUtf8}, {0x52, 1252},  {0x53, kUtf8}, {0x54, kUtf8},
    {0x55, kUtf8}, {0x56, 1252},  {0x57, kUtf8}, {0x58, kUtf8}, {0x59, 1256},  {0x5A, kUtf8},
    {0x5B, kUtf8}, {0x5C, kUtf8}, {0x5D, 1252},  {0x5E, kUtf8}, {0x5F, 1252},  {0x60, kUtf8},
    {0x61, kUtf8}, {0x62, 1252},  {0x63, kUtf8}, {0x64, 1252},  {0x65, kUtf8}, {0x66, 1252},
    {0x67, 1252},  {0x68, 1252},  {0x6A, 1252},  {0x6B, 1252},  {0x6C, 1252},  {0x6D, 1251},
    {0x6E, 1252},  {0x6F, 1252},  {0x70, 1252},  {0x71, 1252},  {0x72, kUtf8}, {0x73, kUtf8},
    {0x74, 1252},  {0x75, 1252},  {0x76, 1252},  {0x77, kUtf8}, {0x78, kUtf8}, {0x7A, 1252},
    {0x7C, 1252},  {0x7E, 1252},  {0x80, 1256},  {0x81, kUtf8}, {0x82, 1252},  {0x83, 1252},
    {0x84, 1252},  {0x85, 1251},  {0x86, 1252},  {0x87, 1252},  {0x88, 1252},  {0x8C, 1256},
    {0x91, 1252},  {0x92, 1256},
};
}  // namespace detail

// The code page of a primary language identifier's tables: its ANSI code page, kUtf8 for a
// language Windows writes in Unicode only, 0 for a number no language has.
inline int ofLanguage(int primaryLanguage) noexcept {
    for (const auto& row : detail::kLanguages)
        if (row.primaryLanguage == primaryLanguage) return row.codePage;
    return 0;
}

// A whole language identifier (MAKELANGID: the primary language in the low 10 bits, the
// sublanguage above them, 0x0405 for Czech in Czechia) written where a primary language
// belongs. It names no language as the library reads it; its low 10 bits are what to write.
inline constexpr int kPrimaryLanguageBits = 0x3FF;
inline bool holdsSublanguage(int number) noexcept {
    return number > kPrimaryLanguageBits && number <= 0xFFFF && ofLanguage(number & kPrimaryLanguageBits) != 0;
}
inline int primaryLanguageOf(int languageIdentifier) noexcept { return languageIdentifier & kPrimaryLanguageBits; }

// Which step of the rule above gave a table's code page.
enum class Origin { declared, language, process };

struct Reading {
    int codePage;  // 0 only where the process's code page given was 0
    Origin origin;
    int language;  // readLanguage of the language entry; 0 without one
};

// The rule above, with where its answer came from. `languageText` and `codePageText` are the
// entries' texts, null where the table has none; `processCodePage` is the process's ANSI code
// page (GetACP on Windows), or whatever a reader without a process code page falls back on.
inline Reading read(const char* languageText, const char* codePageText, int processCodePage) noexcept {
    const int language = languageText ? readLanguage(languageText) : 0;
    if (const int declared = readDeclared(codePageText)) return {declared, Origin::declared, language};
    if (const int ofItsLanguage = languageText ? ofLanguage(language) : 0)
        return {ofItsLanguage, Origin::language, language};
    return {processCodePage, Origin::process, language};
}

inline int ofTable(const char* languageText, const char* codePageText, int processCodePage) noexcept {
    return read(languageText, codePageText, processCodePage).codePage;
}

}  // namespace hshtab::code_page

#endif
