// Code pages of languages and of character sets, and how they meet the library's own
// character-set table.
#include <gtest/gtest.h>

#include <utility>

#include "language/charset.h"
#include "language/code_pages.h"

namespace hshtab::language {
namespace {

TEST(CodePages, OfPrimaryLanguages) {
    const std::pair<int, int> rows[] = {
        {0x09, 1252}, {0x07, 1252}, {0x05, 1250}, {0x15, 1250}, {0x19, 1251}, {0x22, 1251},
        {0x23, 1251}, {0x08, 1253}, {0x1F, 1254}, {0x0D, 1255}, {0x01, 1256}, {0x25, 1257},
        {0x2A, 1258}, {0x1E, 874},  {0x11, 932},  {0x04, 936},  {0x12, 949},  {0x1A, 1250},
        {0x39, 0},    {0x2B, 0},    {0, 0},       {-1, 0},      {0x3FF, 0},
    };
    for (const auto& [language, codePage] : rows) EXPECT_EQ(ansiCodePageForPrimaryLanguage(language), codePage) << language;
}

TEST(CodePages, OfCharacterSets) {
    const std::pair<int, int> rows[] = {
        {0, 1252},   {238, 1250}, {204, 1251}, {161, 1253}, {162, 1254}, {177, 1255}, {178, 1256},
        {186, 1257}, {163, 1258}, {222, 874},  {128, 932},  {134, 936},  {129, 949},  {136, 950},
        {1, 0},      {2, 0},      {255, 0},
    };
    for (const auto& [charset, codePage] : rows) EXPECT_EQ(codePageForCharset(charset), codePage) << charset;
}

// Every language the character-set table has a row for is drawn in its own code page, but for
// the two Cyrillic languages it files as East European and Serbo-Croatian, filed as Russian
// though its default sublanguage (Croatian) is Latin.
TEST(CodePages, WhereTheCharacterSetTableDisagrees) {
    for (int language = 1; language < 0x100; ++language) {
        const int codePage = ansiCodePageForPrimaryLanguage(language);
        const int drawn = codePageForCharset(charsetForPrimaryLanguage(language));
        const bool disagrees = codePage != 0 && codePage != drawn && charsetForPrimaryLanguage(language) != 0;
        EXPECT_EQ(disagrees, language == 0x22 || language == 0x23 || language == 0x1A) << language;
    }
}

}  // namespace
}  // namespace hshtab::language
