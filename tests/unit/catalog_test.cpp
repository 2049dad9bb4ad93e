// The entry model: lookups find the first entry of a key however many entries there are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/duplicate_keys.h"

namespace hshtab::catalog {
namespace {

std::string keyOf(int i) {
    std::string key = "K";
    key += std::to_string(i);
    return key;
}

TEST(Catalog, FindsTheFirstEntryOfEveryKeyAsItGrows) {
    Catalog catalog("c.txt");
    for (int i = 0; i < 5000; ++i) catalog.addOwned(keyOf(i % 3000), std::to_string(i));
    ASSERT_EQ(catalog.size(), 5000u);
    for (int i = 0; i < 3000; ++i) {
        const Entry* found = catalog.find(keyOf(i));
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->value, std::to_string(i));
        EXPECT_TRUE(catalog.isFirst(*found));
    }
    for (std::size_t i = 3000; i < 5000; ++i) EXPECT_FALSE(catalog.isFirst(catalog.entries()[i])) << i;
    EXPECT_EQ(catalog.find("K3000"), nullptr);
    EXPECT_EQ(catalog.find(""), nullptr);
    EXPECT_EQ(Catalog().find("K1"), nullptr);
}

TEST(Catalog, AddReturnsTheFirstEntryOfTheKey) {
    Catalog catalog;
    const Entry& first = catalog.add({"IDS_A", "one"});
    EXPECT_EQ(first.value, "one");
    catalog.reserve(100);  // moves the entries: what add returned before is gone
    EXPECT_EQ(catalog.addOwned("IDS_A", "two").value, "one");
    EXPECT_EQ(catalog.add({"IDS_B", "three"}).value, "three");
}

// Entries view the texts a catalog keeps; short ones live inside their strings, which a move
// of the catalog must not take along.
TEST(Catalog, KeptTextsSurviveMovesOfTheCatalog) {
    Catalog catalog("c.txt");
    for (int i = 0; i < 300; ++i) catalog.addOwned(keyOf(i), std::to_string(i), std::size_t(i + 1));
    Catalog moved = std::move(catalog);
    Catalog again;
    again = std::move(moved);
    for (int i = 0; i < 300; ++i) {
        const Entry* found = again.find(keyOf(i));
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->key, keyOf(i));
        EXPECT_EQ(found->value, std::to_string(i));
        EXPECT_EQ(found->line, std::size_t(i + 1));
    }
}

TEST(Catalog, ReadSourceWarnsOfDuplicatesWithTheirFirstLine) {
    base::FindingList findings;
    const auto catalog = readSource("$$IDS_A=1\n$$IDS_B=2\n$$IDS_A=3\n$$IDS_A=4\n", "s.txt", findings);
    ASSERT_EQ(findings.findings().size(), 2u);
    EXPECT_EQ(base::format(findings.findings()[0]),
              "s.txt:3: warning: duplicate key 'IDS_A' (first defined at line 1) is never found");
    EXPECT_EQ(findings.findings()[1].line, 4u);
    EXPECT_EQ(catalog.find("IDS_A")->value, "1");
}

// Entries reach the catalog a few entries behind the parser; every finding, of a duplicate
// or of an entry that is dropped, still comes in the order of the source.
TEST(Catalog, ReadSourceReportsInSourceOrder) {
    std::string source;
    std::vector<std::size_t> expected;
    for (std::size_t line = 1; line <= 100; ++line) {
        if (line % 7 == 0) {
            source += "$$A=dropped\n";
            expected.push_back(line);
        } else if (line % 5 == 0) {
            source += "$$IDS_1=duplicate\n";
            expected.push_back(line);
        } else {
            source += "$$IDS_" + std::to_string(line) + "=" + std::to_string(line) + "\n";
        }
    }
    base::FindingList findings;
    const auto catalog = readSource(source, "s.txt", findings);
    std::vector<std::size_t> lines;
    for (const auto& f : findings.findings()) lines.push_back(f.line);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(catalog.find("IDS_1")->value, "1");
    EXPECT_EQ(catalog.size(), 100u - 14u);
}

TEST(DuplicateKeys, RemembersThousandsOfFirstPlaces) {
    std::vector<std::string> keys;
    for (int i = 0; i < 4000; ++i) keys.push_back(keyOf(i));
    DuplicateKeys duplicates;
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_FALSE(duplicates.firstPlaceOf(keys[i], i + 1));
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(duplicates.firstPlaceOf(keys[i], 9999), i + 1);
    EXPECT_EQ(duplicates.distinctKeys(), 4000u);
}

}  // namespace
}  // namespace hshtab::catalog
