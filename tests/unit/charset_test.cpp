// The LCID table of the character sets, swept over every LCID near its rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "language/charset.h"

namespace {

using hshtab::language::charsetForLCID;

TEST(CharsetTest, EveryLCIDWithARowAndNoOther) {
    const std::map<std::uint32_t, int> rows = {
        {1025, 178}, {1026, 204}, {1029, 238}, {1032, 161}, {1037, 177}, {1038, 238},
        {1045, 238}, {1049, 204}, {1051, 238}, {1055, 162}, {1058, 238}, {1059, 238},
        {1061, 186}, {1062, 186}, {1063, 186}, {2074, 204},
    };
    for (std::uint32_t lcid = 0; lcid <= 0x30000; ++lcid) {
        const auto found = rows.find(lcid);
        ASSERT_EQ(charsetForLCID(lcid), found == rows.end() ? 0 : found->second) << lcid;
    }
    // Only the whole LCID counts: the same language under another sort order or sublanguage.
    for (std::uint32_t lcid : {0x10419u, 0x0819u, 0x80000419u, 0xFFFFFFFFu})
        EXPECT_EQ(charsetForLCID(lcid), 0) << lcid;
}

}  // namespace
