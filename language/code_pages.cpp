// Code pages of languages and character sets; see code_pages.h.
#include "language/code_pages.h"

#include <cstddef>

namespace hshtab::language {
namespace {

struct Row {
    int key;
    int codePage;
};

// Windows' LOCALE_IDEFAULTANSICODEPAGE of MAKELANGID(primary, SUBLANG_DEFAULT), or of the
// language's neutral locale where Windows has one (0x04 is "zh-Hans", 0x2C "az-Latn").
// Languages Windows writes in Unicode only have no row.
constexpr Row kByPrimaryLanguage[] = {
    {0x01, 1256}, {0x02, 1251}, {0x03, 1252}, {0x04, 936},  {0x05, 1250}, {0x06, 1252},
    {0x07, 1252}, {0x08, 1253}, {0x09, 1252}, {0x0A, 1252}, {0x0B, 1252}, {0x0C, 1252},
    {0x0D, 1255}, {0x0E, 1250}, {0x0F, 1252}, {0x10, 1252}, {0x11, 932},  {0x12, 949},
    {0x13, 1252}, {0x14, 1252}, {0x15, 1250}, {0x16, 1252}, {0x17, 1252}, {0x18, 1250},
    {0x19, 1251}, {0x1A, 1250}, {0x1B, 1250}, {0x1C, 1250}, {0x1D, 1252}, {0x1E, 874},
    {0x1F, 1254}, {0x20, 1256}, {0x21, 1252}, {0x22, 1251}, {0x23, 1251}, {0x24, 1250},
    {0x25, 1257}, {0x26, 1257}, {0x27, 1257}, {0x28, 1251}, {0x29, 1256}, {0x2A, 1258},
    {0x2C, 1254}, {0x2D, 1252}, {0x2E, 1252}, {0x2F, 1251}, {0x32, 1252}, {0x34, 1252},
    {0x35, 1252}, {0x36, 1252}, {0x38, 1252}, {0x3B, 1252}, {0x3C, 1252}, {0x3E, 1252},
    {0x3F, 1251}, {0x40, 1251}, {0x41, 1252}, {0x42, 1250}, {0x43, 1254}, {0x44, 1251},
    {0x50, 1251}, {0x52, 1252}, {0x56, 1252}, {0x5D, 1252}, {0x62, 1252}, {0x64, 1252},
    {0x68, 1252}, {0x6A, 1252}, {0x6B, 1252}, {0x6C, 1252}, {0x6D, 1251}, {0x6E, 1252},
    {0x6F, 1252}, {0x70, 1252}, {0x7A, 1252}, {0x7C, 1252}, {0x7E, 1252}, {0x80, 1256},
    {0x82, 1252}, {0x83, 1252}, {0x84, 1252}, {0x85, 1251}, {0x86, 1252}, {0x87, 1252},
    {0x88, 1252}, {0x8C, 1256}, {0x91, 1252}, {0x92, 1256},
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

int ansiCodePageForPrimaryLanguage(int primaryLanguage) { return lookUp(kByPrimaryLanguage, primaryLanguage); }

int codePageForCharset(int charset) { return lookUp(kByCharset, charset); }

}  // namespace hshtab::language
