// The dialog template reader: DIALOG and DIALOGEX headers and items, and cut templates.
#include "preview/dialog_template.h"

#include <gtest/gtest.h>

#include "preview/resource_bytes.h"

namespace hshtab::preview {
namespace {

using testing::ResourceBytes;

// Builds one DIALOGEX and one DIALOG template word by word and checks what readDialogTemplate
// makes of them, whole, cut short and with a false item count. The two builders follow the binary
// layout exactly, so the offsets the tests use depend on the order of their calls. DS_SETFONT in
// the shared style is what makes the font fields after the caption part of both templates.
constexpr std::uint32_t kStyle = 0x80C800C0;  // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME

std::vector<std::uint8_t> extendedTemplate() {
    ResourceBytes t;
    // The version 1 and the 0xFFFF after it mark the extended form. With the help id and extended
    // style they take 2 + 2 + 4 + 4 bytes, which puts the style at offset 12 and the item count at
    // 16.
    t.u16(1).u16(0xFFFF).u32(0).u32(0).u32(kStyle).u16(2).u16(0).u16(0).u16(200).u16(100);
    t.u16(0).u16(0).string16("IDS_TITLE");                 // no menu, default class, caption
    t.u16(8).u16(400).u16(0x0100).string16("MS Shell Dlg");  // 8 pt, weight, italic, charset
    t.align4().u32(0).u32(0).u32(0x50010000).u16(10).u16(10).u16(50).u16(14).u32(1);
    t.ordinal(0x80).string16("IDS_OK").u16(0);
    // Each item starts on a four-byte boundary, so the padding must come before its first field.
    t.align4().u32(0).u32(0).u32(0x50800000).u16(10).u16(30).u16(180).u16(24).u32(1004);
    t.string16("FixtureChart").ordinal(7).u16(2).u16(0xABCD);  // text by number, 2 bytes of data
    return t.bytes();
}

std::vector<std::uint8_t> plainTemplate() {
    ResourceBytes t;
    // The plain form opens with the style itself, hence styleOffset 0; its items put the style
    // before the extended style and have a 16-bit id.
    t.u32(kStyle).u32(0).u16(1).u16(0).u16(0).u16(100).u16(50);
    t.u16(0).u16(0).string16("Caption").u16(8).string16("MS Sans Serif");
    t.align4().u32(0x50000000).u32(0).u16(5).u16(5).u16(60).u16(10).u16(1001);
    t.ordinal(0x82).string16("IDS_LABEL").u16(0);
    return t.bytes();
}

TEST(DialogTemplate, ReadsExtendedTemplates) {
    const auto bytes = extendedTemplate();
    const auto dialog = readDialogTemplate(bytes);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->extended);
    EXPECT_EQ(dialog->style, kStyle);
    EXPECT_EQ(dialog->styleOffset, 12u);
    EXPECT_EQ(dialog->title, "IDS_TITLE");
    ASSERT_EQ(dialog->items.size(), 2u);
    EXPECT_EQ(dialog->items[0].id, 1u);
    // The class was stored as the number 0x80, which the reader turns into the name of the
    // predefined class, as it does 0x82 into "Static".
    EXPECT_EQ(dialog->items[0].className, "Button");
    EXPECT_EQ(dialog->items[0].text, NameOrNumber(std::string("IDS_OK")));
    EXPECT_EQ(dialog->items[1].id, 1004u);
    EXPECT_EQ(dialog->items[1].className, "FixtureChart");
    EXPECT_EQ(dialog->items[1].text, NameOrNumber(std::uint16_t(7)));
}

TEST(DialogTemplate, ReadsPlainTemplates) {
    const auto bytes = plainTemplate();
    const auto dialog = readDialogTemplate(bytes);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->extended);
    EXPECT_EQ(dialog->styleOffset, 0u);
    EXPECT_EQ(dialog->title, "Caption");
    ASSERT_EQ(dialog->items.size(), 1u);
    EXPECT_EQ(dialog->items[0].className, "Static");
    EXPECT_EQ(dialog->items[0].id, 1001u);
}

TEST(DialogTemplate, EveryCutTemplateIsRefused) {
    for (const auto& bytes : {extendedTemplate(), plainTemplate()}) {
        // Stops one byte short of the whole template, so even a cut within the last item's
        // trailing data must be refused.
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            TemplateFault fault{};
            EXPECT_FALSE(readDialogTemplate(Bytes(bytes).first(size), &fault)) << size;
            EXPECT_EQ(fault, TemplateFault::truncated) << size;
        }
    }
}

TEST(DialogTemplate, RefusesAnAbsurdControlCount) {
    auto bytes = extendedTemplate();
    // Both bytes of the little-endian count are overwritten, so the header claims 65535 items
    // while two follow.
    bytes[16] = 0xFF;  // cDlgItems: 0xFF02
    bytes[17] = 0xFF;
    TemplateFault fault{};
    EXPECT_FALSE(readDialogTemplate(bytes, &fault));
    EXPECT_EQ(fault, TemplateFault::tooManyItems);
}

}  // namespace
}  // namespace hshtab::preview
