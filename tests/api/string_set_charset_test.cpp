// The character set a string set asks for with its "LS_USPRIMARYLANGUAGE" entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "hshtab.h"
#include "support/table_writer.h"

namespace {

using hshtab::testing::TableWriter;
using hshtab::testing::TempDir;

// Each test writes a small table with or without this entry, opens it and compares the character
// set. Three outcomes are kept apart: -1 when the set has no usable entry, 0 when the entry gives
// a number without a row in kRows, and otherwise the number of that row.
constexpr const char* kKey = "LS_USPRIMARYLANGUAGE";

// The primary-language numbers with a character set of their own; every other gives 0.
const std::map<int, int> kRows = {
    {1, 178},  {5, 238},  {8, 161},  {13, 177}, {14, 238}, {21, 238}, {25, 204}, {26, 204},
    {27, 238}, {31, 162}, {34, 238}, {35, 238}, {37, 186}, {38, 186}, {39, 186},
};

class StringSetCharsetTest : public ::testing::Test {
protected:
    // The character set of a table whose entry holds `value`.
    int charsetOf(const std::string& value) {
        // Every call writes the same file again, so the set is freed before returning and nothing
        // of it is kept but the number.
        const auto path = dir.file("strings.hsh");
        TableWriter().add("IDS_OK", "OK").add(kKey, value).writeTo(path);
        StringSet* set = initStringSet(path.c_str());
        const int charset = getStringSetCharset(set);
        freeStringSet(set);
        return charset;
    }

    TempDir dir;
};

TEST_F(StringSetCharsetTest, EveryNumberInHexadecimalAndDecimal) {
    // Runs past both ends of kRows, whose keys go from 1 to 39, so that the neighbours of the rows
    // are checked too.
    for (int number = -2; number <= 64; ++number) {
        const auto found = kRows.find(number);
        const int expected = found == kRows.end() ? 0 : found->second;
        char hexadecimal[16];
        // For 25 this gives "0x19". A negative number would become a large unsigned one, so the
        // hexadecimal form is tested from 0 up only.
        std::snprintf(hexadecimal, sizeof hexadecimal, "0x%02x", unsigned(number));
        EXPECT_EQ(charsetOf(std::to_string(number)), expected) << number;
        if (number >= 0) {
            EXPECT_EQ(charsetOf(hexadecimal), expected) << hexadecimal;
        }
    }
}

struct ParseCase {
    const char* value;
    int charset;
};

// The value is scanned with sscanf "0x%x", and read with atoi when that assigns nothing.
TEST_F(StringSetCharsetTest, ReadsTheNumberLikeScanfThenAtoi) {
    // "0x" must match exactly, so "0X19" and " 0x19" assign nothing and atoi then stops at once or
    // at the "x", giving 0. "%x" itself skips blanks, so "0x 19" is 25, and it stops at the first
    // other character, so "0x1g" is 1. The number is not cut down: 65561 is 65536 + 25 and 1049 is
    // 1024 + 25, yet both give 0, not 204.
    const ParseCase cases[] = {
        {"0x19", 204}, {"25", 204},         {"0x1a", 204},     {"0x1A", 204},  {"0X19", 0},
        {"5", 238},    {"abc", 0},          {"", 0},           {"0", 0},       {"0x", 0},
        {" 25", 204},  {"\t25", 204},       {" 0x19", 0},      {"0x 19", 204}, {"0x\t19", 204},
        {"25 text", 204}, {"0x1g", 178},    {"0x19abc", 0},    {"+25", 204},   {"025", 204},
        {"0x019", 204}, {"-25", 0},         {"0x10019", 0},    {"65561", 0},   {"2", 0},
        {"1049", 0},   {"0x419", 0},        {"0xffffffff", 0}, {"26", 204},    {"0x22", 238},
    };
    for (const auto& c : cases) EXPECT_EQ(charsetOf(c.value), c.charset) << '"' << c.value << '"';
}

TEST_F(StringSetCharsetTest, NoUsableEntryGivesMinusOne) {
    const auto without = dir.file("without.hsh");
    TableWriter().add("IDS_OK", "OK").writeTo(without);
    StringSet* set = initStringSet(without.c_str());
    // -1 rather than 0, so that a caller can tell a missing entry from a number without a row.
    EXPECT_EQ(getStringSetCharset(set), -1) << "no entry";
    freeStringSet(set);

    set = initStringSet(dir.file("missing.hsh").c_str());
    EXPECT_EQ(getStringSetCharset(set), -1) << "unloaded set";
    freeStringSet(set);

    // getString returns the key itself when nothing is stored, and a stored text equal to the key
    // is treated the same way.
    EXPECT_EQ(charsetOf(kKey), -1) << "the key as its own value";
    // One blank more makes it an ordinary text; it holds no number, so it reads as 0.
    EXPECT_EQ(charsetOf("LS_USPRIMARYLANGUAGE "), 0) << "not quite the key";
}

TEST_F(StringSetCharsetTest, NullSetMeansTheDefaultSet) {
    const auto russian = dir.file("ru.hsh");
    const auto greek = dir.file("el.hsh");
    TableWriter().add(kKey, "0x19").writeTo(russian);
    TableWriter().add(kKey, "8").writeTo(greek);
    StringSet* first = initStringSet(russian.c_str());
    StringSet* second = initStringSet(greek.c_str());
    // The Greek table was opened last and is the default: 8 gives 161.
    EXPECT_EQ(getStringSetCharset(nullptr), 161);
    EXPECT_EQ(getStringSetCharset(first), 204);
    freeStringSet(second);
    // The Russian set is still open, but the default does not go back to it.
    EXPECT_EQ(getStringSetCharset(nullptr), -1) << "no default after freeing it";
    freeStringSet(first);
}

}  // namespace
