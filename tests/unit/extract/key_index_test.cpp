// The index of keys used: one entry per key, its first use, sorted; and the keys held
// against a base.
#include <gtest/gtest.h>

#include "extract/base_check.h"
#include "extract/key_uses.h"
#include "unit/extract/key_collector.h"

namespace hshtab::testing {
namespace {

using Strings = std::vector<std::string>;

// Flattens the index to "KEY FILE:LINE" strings in the order sorted() gives, so one comparison
// checks order, file and line.
Strings listed(const extract::KeyIndex& index) {
    Strings lines;
    for (const auto& use : index.sorted())
        lines.push_back(std::string(use.key) + " " + std::string(use.file) + ":" + std::to_string(use.line));
    return lines;
}

TEST(KeyIndex, KeepsTheFirstUseOfEachKeySortedByKey) {
    extract::KeyIndex index;
    auto& first = index.file("a.rc");
    first.used("IDS_B", 7);
    first.used("IDS_A", 9);
    first.used("IDS_A", 3);  // an inner call reported before an outer one
    auto& second = index.file("b.cpp");
    second.used("IDS_A", 1);
    second.used("IDS_C", 2);
    second.used("IDS_B", 1);
    EXPECT_EQ(listed(index), (Strings{"IDS_A a.rc:3", "IDS_B a.rc:7", "IDS_C b.cpp:2"}));
}

TEST(BaseComparison, NamesKeysMissingFromTheBaseAndKeysNothingUses) {
    extract::KeyIndex index;
    auto& uses = index.file("demo.rc");
    uses.used("IDS_STORED", 4);
    uses.used("IDS_MISSING", 5);
    uses.used("IDS_ALSO_MISSING", 6);
    // Takes the duplicate warning that reading this base gives, keeping it out of the findings
    // compared below.
    base::FindingList ignored;
    const auto base = catalog::readSource("$$IDS_STORED=a\n$$IDS_SPARE=b\n$$IDS_SPARE=again\n$$IDS_MORE=c\n",
                                          "base.txt", ignored);
    base::FindingList findings;
    const auto comparison = extract::compareWithBase(index, base, true, findings);
    EXPECT_EQ(comparison.missing, 2u);
    EXPECT_EQ(comparison.unused, 2u);
    EXPECT_EQ(printed(findings), (Strings{"demo.rc:6: error: key 'IDS_ALSO_MISSING' is not stored in base.txt",
                                          "demo.rc:5: error: key 'IDS_MISSING' is not stored in base.txt",
                                          "base.txt:2: note: key 'IDS_SPARE' is used by none of the files read",
                                          "base.txt:4: note: key 'IDS_MORE' is used by none of the files read"}));

    // With the flag off, unused keys are neither counted nor noted, though the base still holds
    // two.
    base::FindingList withoutUnused;
    EXPECT_EQ(extract::compareWithBase(index, base, false, withoutUnused).unused, 0u);
    EXPECT_EQ(withoutUnused.counts().notes(), 0u);
}

}  // namespace
}  // namespace hshtab::testing
