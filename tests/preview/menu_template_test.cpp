// The menu template reader: both forms, nested pop-ups, and every way a menu can fail to end
// inside its bytes, down to every truncation and every byte flipped.
#include "preview/menu_template.h"

#include <gtest/gtest.h>

#include "preview/resource_bytes.h"

namespace hshtab::preview {
namespace {

using testing::ResourceBytes;

constexpr std::uint16_t kPopup = 0x10, kEnd = 0x80;

// &File { E&xit }, &Help { &About }: as windres writes the screen fixture's menu bar.
std::vector<std::uint8_t> plainMenu() {
    ResourceBytes m;
    m.u16(0).u16(0);
    m.u16(kPopup).string16("&File");
    m.u16(kEnd).u16(2).string16("E&xit");
    m.u16(kPopup | kEnd).string16("&Help");
    m.u16(kEnd).u16(1).string16("&About");
    return m.bytes();
}

std::vector<std::uint8_t> extendedMenu() {
    ResourceBytes m;
    m.u16(1).u16(4).u32(0);                                      // version, offset, help id
    m.u32(0).u32(0).u32(0).u16(0x01).string16("&File").align4();  // a pop-up
    m.u32(0);                                                    // its help id
    m.u32(0).u32(0).u32(40001).u16(kEnd).string16("&Open").align4();
    m.u32(0).u32(0).u32(40002).u16(kEnd).string16("&Quit");
    return m.bytes();
}

TEST(MenuTemplate, ReadsNestedPopupsOfTheStandardForm) {
    const auto bytes = plainMenu();
    const auto read = readMenuTemplate(bytes);
    ASSERT_TRUE(read.menu) << describe(read.fault);
    EXPECT_FALSE(read.menu->extended);
    ASSERT_EQ(read.menu->items.size(), 2u);
    EXPECT_EQ(read.menu->items[0].text, "&File");
    ASSERT_EQ(read.menu->items[0].items.size(), 1u);
    EXPECT_EQ(read.menu->items[0].items[0].id, 2u);
    EXPECT_EQ(read.menu->items[1].items[0].text, "&About");
}

TEST(MenuTemplate, ReadsExtendedMenus) {
    const auto bytes = extendedMenu();
    const auto read = readMenuTemplate(bytes);
    ASSERT_TRUE(read.menu) << describe(read.fault) << " at " << read.position;
    EXPECT_TRUE(read.menu->extended);
    ASSERT_EQ(read.menu->items.size(), 2u);
    EXPECT_EQ(read.menu->items[0].items.at(0).id, 40001u);
    EXPECT_EQ(read.menu->items[1].text, "&Quit");
}

// The damage that made the dialog manager read past the module: a level whose end flag is gone.
TEST(MenuTemplate, ALevelWithoutItsEndIsCutShort) {
    auto bytes = plainMenu();
    bytes[bytes.size() - 32] &= ~kEnd;  // the last item of the menu bar, "&Help", ends nothing now
    const auto read = readMenuTemplate(bytes);
    EXPECT_FALSE(read.menu);
    EXPECT_EQ(read.fault, MenuFault::truncated);
    EXPECT_EQ(read.position, bytes.size());
}

TEST(MenuTemplate, NamesOtherDamage) {
    ResourceBytes unknown;
    unknown.u16(2).u16(0).u16(kEnd).u16(1).string16("x");
    EXPECT_EQ(readMenuTemplate(unknown.bytes()).fault, MenuFault::badVersion);
    ResourceBytes deep;
    deep.u16(0).u16(0);
    for (int i = 0; i < 40; ++i) deep.u16(kPopup | kEnd).string16("p");
    EXPECT_EQ(readMenuTemplate(deep.bytes()).fault, MenuFault::tooDeep);
    ResourceBytes many;
    many.u16(0).u16(0);
    for (int i = 0; i < 5000; ++i) many.u16(0).u16(1).u16(0);
    EXPECT_EQ(readMenuTemplate(many.bytes()).fault, MenuFault::tooManyItems);
    ResourceBytes offset;
    offset.u16(1).u16(0x7000).u32(0);
    EXPECT_EQ(readMenuTemplate(offset.bytes()).fault, MenuFault::truncated);
}

TEST(MenuTemplate, EveryTruncationIsRefusedAndNoFlippedByteReadsPastTheEnd) {
    for (const auto& whole : {plainMenu(), extendedMenu()}) {
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
            const auto read = readMenuTemplate(cut);
            EXPECT_FALSE(read.menu) << size;
            EXPECT_LE(read.position, size);
        }
        for (std::size_t at = 0; at < whole.size(); ++at) {
            auto bytes = whole;
            bytes[at] ^= 0xFF;
            EXPECT_LE(readMenuTemplate(bytes).position, bytes.size());
        }
    }
}

}  // namespace
}  // namespace hshtab::preview
