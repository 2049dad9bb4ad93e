// The language tables held against Windows' own locale data: every neutral locale Windows
// lists, its primary language, ANSI code page and ISO 639 code, and the code page of every
// GDI character set.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "hshtab_code_page.hpp"
#include "language/charset.h"
#include "language/code_pages.h"
#include "language/language_codes.h"

namespace {

namespace code_page = hshtab::code_page;
namespace language = hshtab::language;

struct NeutralLocale {
    std::wstring name;  // "cs", "az-Cyrl"
    int primaryLanguage;
    int ansiCodePage;   // 0: Windows writes it in Unicode only
    std::string iso639;
};

std::wstring info(const wchar_t* locale, LCTYPE type) {
    wchar_t text[LOCALE_NAME_MAX_LENGTH] = L"";
    GetLocaleInfoEx(locale, type, text, LOCALE_NAME_MAX_LENGTH);
    return text;
}

BOOL CALLBACK collect(LPWSTR name, DWORD, LPARAM context) {
    const LCID lcid = LocaleNameToLCID(name, 0);
    // Locales without a number of their own cannot be named by LS_USPRIMARYLANGUAGE.
    if (lcid == 0 || lcid == LOCALE_CUSTOM_UNSPECIFIED) return TRUE;
    const std::wstring iso = info(name, LOCALE_SISO639LANGNAME);
    reinterpret_cast<std::vector<NeutralLocale>*>(context)->push_back(
        {name, PRIMARYLANGID(LANGIDFROMLCID(lcid)), _wtoi(info(name, LOCALE_IDEFAULTANSICODEPAGE).c_str()),
         std::string(iso.begin(), iso.end())});
    return TRUE;
}

std::vector<NeutralLocale> neutralLocales() {
    std::vector<NeutralLocale> locales;
    EnumSystemLocalesEx(collect, LOCALE_NEUTRALDATA, LPARAM(&locales), nullptr);
    return locales;
}

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Kazakh tables have been read in 1251, the code page older Windows gave the language;
// newer locale data gives it none. Stored tables keep their reading.
constexpr int kKazakh = 0x3F;

TEST(LocaleData, EachLanguageHasTheCodePageOfItsNeutralLocale) {
    const auto locales = neutralLocales();
    ASSERT_GE(locales.size(), 100u);
    for (const auto& locale : locales) {
        // A script's locale ("az-Cyrl", "zh-Hant") shares its language's identifier; the
        // identifier's code page is that of the language's own locale, "az" or "zh".
        if (locale.name.find(L'-') != std::wstring::npos) continue;
        const int expected = locale.ansiCodePage == 0 ? code_page::kUtf8 : locale.ansiCodePage;
        if (locale.primaryLanguage == kKazakh && expected == code_page::kUtf8) continue;
        EXPECT_EQ(code_page::ofLanguage(locale.primaryLanguage), expected) << narrow(locale.name);
        EXPECT_EQ(code_page::ofLanguage(locale.primaryLanguage), expected) << narrow(locale.name);
    }
}

TEST(LocaleData, EachIso639CodeNamesItsLanguage) {
    std::set<std::string> codes;
    for (const auto& locale : neutralLocales()) {
        codes.insert(locale.iso639);
        EXPECT_EQ(language::primaryLanguageOfCode(locale.iso639), std::optional<int>(locale.primaryLanguage))
            << narrow(locale.name) << " " << locale.iso639;
        EXPECT_NE(code_page::ofLanguage(locale.primaryLanguage), 0) << narrow(locale.name);
        const auto written = language::codeOfPrimaryLanguage(locale.primaryLanguage);
        EXPECT_EQ(language::primaryLanguageOfCode(written), std::optional<int>(locale.primaryLanguage)) << locale.iso639;
    }
    EXPECT_GE(codes.size(), 100u);
}

// The table holds no language Windows does not know.
TEST(LocaleData, EachRowIsALanguageWindowsKnows) {
    std::set<int> known;
    for (const auto& locale : neutralLocales()) known.insert(locale.primaryLanguage);
    for (int primary = 1; primary <= code_page::kPrimaryLanguageBits; ++primary) {
        if (code_page::ofLanguage(primary) == 0 || known.count(primary)) continue;
        EXPECT_TRUE(IsValidLocale(MAKELCID(MAKELANGID(primary, SUBLANG_DEFAULT), SORT_DEFAULT), LCID_SUPPORTED))
            << std::hex << primary;
    }
}

TEST(LocaleData, EachCharacterSetHasTheCodePageWindowsGivesIt) {
    for (UINT charset = 0; charset < 256; ++charset) {
        CHARSETINFO info{};
        const bool known = TranslateCharsetInfo(reinterpret_cast<DWORD*>(UINT_PTR(charset)), &info, TCI_SRCCHARSET);
        // SYMBOL_CHARSET's "code page" 42 and a UTF-8 pseudo character set draw no code page of text.
        if (known && (info.ciACP == CP_SYMBOL || info.ciACP == CP_UTF8)) continue;
        EXPECT_EQ(language::codePageForCharset(int(charset)), known ? int(info.ciACP) : 0) << charset;
    }
}

// The character sets getStringSetCharset gives languages draw the code page Windows gives
// each, but for the specified table's three: Ukrainian and Belarusian filed as East European,
// Serbo-Croatian as Russian though its default (Croatian) is Latin.
TEST(LocaleData, EachLanguagesCharacterSetDrawsItsCodePage) {
    for (int primary = 1; primary <= code_page::kPrimaryLanguageBits; ++primary) {
        const int charset = language::charsetForPrimaryLanguage(primary);
        if (charset == 0) continue;
        CHARSETINFO info{};
        ASSERT_TRUE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(UINT_PTR(charset)), &info, TCI_SRCCHARSET)) << charset;
        const bool disagrees = int(info.ciACP) != code_page::ofLanguage(primary);
        EXPECT_EQ(disagrees, primary == 0x22 || primary == 0x23 || primary == 0x1A) << std::hex << primary;
    }
}

// Each LCID the library gives a character set of its own draws that locale's ANSI code page
// with it, but Ukrainian and Belarusian, which the specified table files as East European
// (2074, Serbian in Latin of Serbia and Montenegro, filed as Russian, is one Wine lacks).
TEST(LocaleData, EachLocalesCharacterSetDrawsItsCodePage) {
    std::size_t known = 0;
    for (LCID lcid = 0; lcid <= 0xFFFF; ++lcid) {
        const int charset = language::charsetForLCID(lcid);
        wchar_t codePage[16] = L"";
        if (charset == 0 || GetLocaleInfoW(lcid, LOCALE_IDEFAULTANSICODEPAGE, codePage, 16) == 0) continue;
        ++known;
        CHARSETINFO drawn{};
        ASSERT_TRUE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(UINT_PTR(charset)), &drawn, TCI_SRCCHARSET)) << charset;
        EXPECT_EQ(int(drawn.ciACP) != _wtoi(codePage), lcid == 1058 || lcid == 1059) << lcid;
    }
    EXPECT_GE(known, 15u);
}

}  // namespace
