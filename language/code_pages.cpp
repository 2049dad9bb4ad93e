// Code pages of languages and character sets; see code_pages.h.
#include "language/code_pages.h"

#include <cstddef>

#include "hshtab_code_page.hpp"

namespace hshtab::language {
namespace {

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

int ansiCodePageForPrimaryLanguage(int primaryLanguage) { return code_page::ofLanguage(primaryLanguage); }

int codePageForCharset(int charset) { return lookUp(kByCharset, charset); }

}  // namespace hshtab::language
