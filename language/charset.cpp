// Character-set selection; see charset.h.
#include "language/charset.h"

#include "hshtab_code_page.hpp"

namespace hshtab::language {

namespace {

// Maps an LCID or a primary-language number to a font character set, and a character-set number to
// a readable name. Both mappings share one linear search over constant tables with separate rows,
// and a key without a row falls back to ANSI. No state is kept, so calls may come in any order.
enum Charset : int {
    kAnsi = 0, kGreek = 161, kTurkish = 162, kHebrew = 177, kArabic = 178, kBaltic = 186,
    kRussian = 204, kEastEurope = 238
};

template <typename Key>
struct Row {
    Key key;
    int charset;
};

// Keys are whole LCIDs, sublanguage bits included: 1050 has no row and gives 0, though its low ten
// bits, 26, give 204 in the table below.
constexpr Row<std::uint32_t> kByLCID[] = {
    {1025, kArabic},     {1026, kRussian},    {1029, kEastEurope}, {1032, kGreek},
    {1037, kHebrew},     {1038, kEastEurope}, {1045, kEastEurope}, {1049, kRussian},
    {1051, kEastEurope}, {1055, kTurkish},    {1058, kEastEurope}, {1059, kEastEurope},
    {1061, kBaltic},     {1062, kBaltic},     {1063, kBaltic},     {2074, kRussian},
};

constexpr Row<int> kByPrimaryLanguage[] = {
    {1, kArabic},      {5, kEastEurope},  {8, kGreek},       {13, kHebrew},
    {14, kEastEurope}, {21, kEastEurope}, {25, kRussian},    {26, kRussian},
    {27, kEastEurope}, {31, kTurkish},    {34, kEastEurope}, {35, kEastEurope},
    {37, kBaltic},     {38, kBaltic},     {39, kBaltic},
};

// Key is deduced from both the rows and the argument, so a key type that differs from the table's
// does not compile.
template <typename Key, std::size_t N>
int lookUp(const Row<Key> (&rows)[N], Key key) {
    for (const auto& row : rows)
        if (row.key == key) return row.charset;
    return kAnsi;
}

}  // namespace

int charsetForLCID(std::uint32_t lcid) { return lookUp(kByLCID, lcid); }

int charsetForPrimaryLanguage(int primaryLanguage) {
    return lookUp(kByPrimaryLanguage, primaryLanguage);
}


const char* charsetName(int charset) {
    switch (charset) {
        case kAnsi: return "ANSI";
        case kGreek: return "Greek";
        case kTurkish: return "Turkish";
        case kHebrew: return "Hebrew";
        case kArabic: return "Arabic";
        case kBaltic: return "Baltic";
        case kRussian: return "Russian";
        case kEastEurope: return "East European";
        default: return "unknown";
    }
}

}  // namespace hshtab::language
