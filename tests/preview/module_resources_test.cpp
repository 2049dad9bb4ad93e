// The resources dialogs use, read from a RES file built here: a dialog with a menu bar, an
// icon and a bitmap, each checked before it is used, and each kind of damage named with the
// byte of the file where it lies.
#include "preview/module_resources.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "preview/menu_template.h"
#include "preview/resource_bytes.h"
#include "support/test_files.h"

namespace hshtab::preview {
namespace {

using testing::ResourceBytes;
using testing::resOpening;
using testing::resRecord;

constexpr std::uint32_t kStyle = 0x80C800C0;

// A dialog with the menu 202, an SS_ICON static showing icon 7 and an SS_BITMAP one bitmap 8.
std::vector<std::uint8_t> dialogTemplate() {
    ResourceBytes t;
    t.u32(kStyle).u32(0).u16(2).u16(0).u16(0).u16(100).u16(50);
    t.ordinal(202).u16(0).string16("Caption").u16(8).string16("MS Shell Dlg");
    t.align4().u32(0x50000003).u32(0).u16(5).u16(5).u16(20).u16(20).u16(1001).ordinal(0x82).ordinal(7).u16(0);
    t.align4().u32(0x5000000E).u32(0).u16(30).u16(5).u16(20).u16(20).u16(1002).ordinal(0x82).ordinal(8).u16(0);
    return t.bytes();
}

std::vector<std::uint8_t> menu() {
    ResourceBytes m;
    m.u16(0).u16(0).u16(0x10 | 0x80).string16("&File").u16(0x80).u16(2).string16("E&xit");
    return m.bytes();
}

// A 2 x 2 bitmap of 24 bits; as an icon, its height counts the AND mask too.
std::vector<std::uint8_t> bitmap(bool icon) {
    ResourceBytes b;
    b.u32(40).u32(2).u32(icon ? 4 : 2).u16(1).u16(24).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    for (int row = 0; row < 2; ++row) b.u32(0).u32(0);    // 6 bytes of colour, padded to 8
    if (icon) b.u32(0).u32(0);                            // two rows of mask, 4 bytes each
    return b.bytes();
}

std::vector<std::uint8_t> iconGroup() {
    ResourceBytes g;
    g.u16(0).u16(1).u16(1).u16(0x0202).u16(0).u16(1).u16(24).u32(std::uint32_t(bitmap(true).size())).u16(7);
    return g.bytes();
}

struct Sample {
    std::vector<std::uint8_t> file;
    std::size_t menuData = 0;  // where the menu's data lies in the file
};

Sample sample(std::vector<std::uint8_t> menuBytes = menu()) {
    Sample s;
    ResourceBytes file;
    file.append(resOpening()).append(resRecord(5, 101, "", dialogTemplate()));
    s.menuData = file.size() + 32;
    file.append(resRecord(4, 202, "", menuBytes)).append(resRecord(14, 7, "", iconGroup()));
    file.append(resRecord(3, 7, "", bitmap(true))).append(resRecord(2, 8, "", bitmap(false)));
    file.append(resRecord(4, 999, "", {1, 2, 3}));  // used by no dialog: not read
    s.file = file.bytes();
    return s;
}

TEST(ModuleResources, UsesTheMenuIconAndBitmapOfADialogOnceChecked) {
    const auto s = sample();
    const auto read = readModuleResources(s.file);
    EXPECT_TRUE(read.damage.empty()) << read.damage.front().what;
    ASSERT_EQ(read.dialogs.size(), 1u);
    EXPECT_EQ(read.dialogs[0].dialog.menu, NameOrNumber(std::uint16_t(202)));
    std::vector<std::uint16_t> types;
    for (const auto& r : read.used) types.push_back(std::get<std::uint16_t>(r.type));
    EXPECT_EQ(types, (std::vector<std::uint16_t>{4, 14, 3, 2}));
}

// One byte of the menu changed: the menu bar's end flag is gone, and the dialog manager would
// read past the module. The menu is left out and named; the dialog is still shown.
TEST(ModuleResources, AMenuWithoutItsEndIsNamedAndLeftOut) {
    auto bytes = menu();
    bytes[4] &= ~0x80;
    const auto s = sample(bytes);
    const auto read = readModuleResources(s.file);
    ASSERT_EQ(read.damage.size(), 1u);
    EXPECT_EQ(read.damage[0].what, std::string("menu 202 in 0x0409: ") + describe(MenuFault::truncated));
    EXPECT_EQ(read.damage[0].position, s.menuData + bytes.size());
    EXPECT_EQ(read.dialogs.size(), 1u);
    for (const auto& r : read.used) EXPECT_NE(r.type, NameOrNumber(std::uint16_t(4)));
}

TEST(BitmapDamage, HeadersAndBitsThatDoNotFit) {
    EXPECT_FALSE(bitmapDamage(bitmap(false), false));
    EXPECT_FALSE(bitmapDamage(bitmap(true), true));
    auto cut = bitmap(false);
    cut.pop_back();
    EXPECT_EQ(bitmapDamage(cut, false), 40u);
    auto wide = bitmap(false);
    wide[4] = 0xFF, wide[5] = 0xFF, wide[6] = 0xFF, wide[7] = 0x7F;
    EXPECT_EQ(bitmapDamage(wide, false), 4u);
    auto header = bitmap(false);
    header[0] = 200;
    EXPECT_EQ(bitmapDamage(header, false), 0u);
}

// Modules as mingw's windres and linker make them (64 and 32 bits), the seeds of the fuzz
// target: every dialog read, and what the screen fixture's dialog uses found and whole.
TEST(ModuleResources, ReadsTheDialogsOfRealModulesAndWhatTheyUse) {
    const std::string corpus = HSHTAB_FUZZ_CORPUS "/module_resources/";
    const auto screen = testing::readFile(corpus + "screen_fixture.dll");
    const auto read = readModuleResources(screen);
    EXPECT_TRUE(read.damage.empty()) << read.damage.front().what;
    ASSERT_EQ(read.dialogs.size(), 2u);
    EXPECT_EQ(read.dialogs[0].dialog.menu, NameOrNumber(std::uint16_t(202)));
    std::vector<std::uint16_t> types;
    for (const auto& r : read.used) types.push_back(std::get<std::uint16_t>(r.type));
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<std::uint16_t>{2, 3, 3, 4, 14}));  // the icon in two sizes
    const auto cases = readModuleResources(testing::readFile(corpus + "cases_x86.dll"));
    EXPECT_TRUE(cases.damage.empty());
    EXPECT_EQ(cases.dialogs.size(), 3u);
    EXPECT_FALSE(readModuleResources(testing::readFile(corpus + "preview_fixture.res")).dialogs.empty());
}

// Every byte of the file flipped and every truncation: the read ends, and every resource it
// uses lies inside the file.
TEST(ModuleResources, SurvivesEveryFlippedByteAndTruncation) {
    const auto whole = sample().file;
    auto check = [](const std::vector<std::uint8_t>& file) {
        const auto read = readModuleResources(file);
        for (const auto& r : read.used) EXPECT_LE(r.data.data() + r.data.size(), file.data() + file.size());
        for (const auto& d : read.damage) EXPECT_LE(d.position, file.size());
    };
    for (std::size_t at = 0; at < whole.size(); ++at) {
        auto file = whole;
        file[at] ^= 0xFF;
        check(file);
    }
    for (std::size_t size = 0; size < whole.size(); ++size)
        check(std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(size)));
}

}  // namespace
}  // namespace hshtab::preview
