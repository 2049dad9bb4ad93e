// The RES file walker: records in order, string and number names, and damage.
#include "preview/res_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "preview/resource_bytes.h"

namespace hshtab::preview {
namespace {

using testing::ResourceBytes;
using testing::resOpening;
using testing::resRecord;

std::vector<std::uint8_t> sampleFile() {
    return ResourceBytes()
        .append(resOpening())
        .append(resRecord(kDialogResourceType, 101, "", {1, 2, 3}))
        .append(resRecord(6, 7, "", {}))
        .append(resRecord(kDialogResourceType, 0, "IDD_NAMED", {9, 8, 7, 6, 5}))
        .bytes();
}

TEST(ResWalker, ReadsEveryResourceAfterTheOpeningRecord) {
    const auto file = sampleFile();
    ResWalker walker(file);
    std::vector<Resource> found;
    while (auto r = walker.next()) found.push_back(*r);
    EXPECT_EQ(walker.fault(), ResFault::none);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].type, NameOrNumber(kDialogResourceType));
    EXPECT_EQ(found[0].name, NameOrNumber(std::uint16_t(101)));
    EXPECT_EQ(found[0].language, 0x0409);
    EXPECT_EQ(std::vector<std::uint8_t>(found[0].data.begin(), found[0].data.end()),
              (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(found[1].data.empty());
    EXPECT_EQ(found[2].name, NameOrNumber(std::string("IDD_NAMED")));
    EXPECT_EQ(found[2].data.size(), 5u);
    EXPECT_EQ(describe(found[2].name), "IDD_NAMED");
}

// Every cut of the file ends cleanly where a record's data is whole (only the padding after
// it may be missing), and is named as damage anywhere else; nothing is read past the end (the
// sanitizer build would tell).
TEST(ResWalker, EveryTruncationIsNamedUnlessTheRecordsBeforeItAreWhole) {
    const std::vector<std::uint8_t> sizes = {0, 3, 0, 5};  // of the records' data
    const std::vector<std::vector<std::uint8_t>> records = {
        resOpening(), resRecord(kDialogResourceType, 101, "", {1, 2, 3}), resRecord(6, 7, "", {}),
        resRecord(kDialogResourceType, 0, "IDD_NAMED", {9, 8, 7, 6, 5})};
    struct Whole {
        std::size_t from, to, resources;  // cuts in [from, to] leave `resources` whole
    };
    std::vector<Whole> clean = {{0, 0, 0}};
    std::size_t end = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        end += records[i].size();
        clean.push_back({end - (4 - sizes[i] % 4) % 4, end, i});
    }
    const auto file = sampleFile();
    ASSERT_EQ(file.size(), end);
    for (std::size_t size = 0; size <= file.size(); ++size) {
        ResWalker walker(Bytes(file).first(size));
        std::size_t found = 0;
        while (walker.next()) ++found;
        const auto whole = std::find_if(clean.begin(), clean.end(),
                                        [&](const Whole& w) { return w.from <= size && size <= w.to; });
        if (whole != clean.end()) {
            EXPECT_EQ(walker.fault(), ResFault::none) << size;
            EXPECT_EQ(found, whole->resources) << size;
        } else {
            EXPECT_NE(walker.fault(), ResFault::none) << size;
        }
    }
}

TEST(ResWalker, NamesDamagedHeaders) {
    struct Case {
        std::vector<std::uint8_t> file;
        ResFault fault;
    };
    auto small = resRecord(5, 1, "", {});
    small[4] = 20;  // a header size below the fixed fields
    auto past = resRecord(5, 1, "", {});
    past[4] = 200;
    auto unterminated = ResourceBytes().u32(0).u32(40).u16(0xFFFF).u16(5);
    for (int i = 0; i < 14; ++i) unterminated.u16('A');  // a name with no NUL in the header
    const Case cases[] = {
        {{1, 0, 0}, ResFault::truncatedHeader},
        {small, ResFault::headerTooSmall},
        {past, ResFault::headerPastEnd},
        {unterminated.bytes(), ResFault::badName},
    };
    for (const auto& c : cases) {
        ResWalker walker(c.file);
        EXPECT_FALSE(walker.next());
        EXPECT_EQ(walker.fault(), c.fault) << describe(c.fault);
        EXPECT_EQ(walker.position(), 0u);
    }
}

}  // namespace
}  // namespace hshtab::preview
