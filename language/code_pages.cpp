// Code pages of languages and character sets; see code_pages.h.
#include "language/code_pages.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>

#include "hshtab_code_page.hpp"

namespace hshtab::language {
namespace {

// Finds a Windows code page from a GDI character-set number or from a charset name. A name is
// lowercased, compared with a list of aliases, then split into a known prefix and a number. Both
// functions return 0 for no code page, whereas 0 as a character set is ANSI and gives 1252.
struct Row {
    int key;
    int codePage;
};

// The code pages of the GDI character sets (TranslateCharsetInfo with TCI_SRCCHARSET).
constexpr Row kByCharset[] = {
    {0, 1252},   {238, 1250}, {204, 1251}, {161, 1253}, {162, 1254}, {177, 1255}, {178, 1256},
    {186, 1257}, {163, 1258}, {222, 874},  {128, 932},  {134, 936},  {129, 949},  {136, 950},
    {130, 1361},
};

template <std::size_t N>
int lookUp(const Row (&rows)[N], int key) {
    for (const auto& row : rows)
        if (row.key == key) return row.codePage;
    return 0;
}

}  // namespace


int codePageForCharset(int charset) { return lookUp(kByCharset, charset); }

int codePageOfCharsetName(std::string_view name) {
    std::string text(name);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values that
    // bytes above 127 have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    struct Named {
        const char* name;
        int codePage;
    };
    static constexpr Named kNames[] = {
        {"shift_jis", 932}, {"sjis", 932}, {"gb2312", 936}, {"gbk", 936}, {"euc-kr", 949}, {"big5", 950}, {"tis-620", 874},
    };
    for (const auto& named : kNames)
        if (text == named.name) return named.codePage;
    for (const std::string_view prefix : {"windows-", "cp"}) {
        if (!text.starts_with(prefix)) continue;
        const std::string digits = text.substr(prefix.size());
        // At most four characters, all digits, so std::stoi cannot throw; "cp" and "cp65001" both
        // end here with 0.
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
        const int number = std::stoi(digits);
        const bool ansi = number == 874 || number == 932 || number == 936 || number == 949 || number == 950 ||
                          (number >= 1250 && number <= 1258);
        // "cp1361" gets this far and gives 0, although character set 130 maps to 1361.
        return ansi ? number : 0;
    }
    return 0;
}

}  // namespace hshtab::language
