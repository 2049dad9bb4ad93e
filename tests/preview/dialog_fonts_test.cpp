// The fonts of each language's dialogs: the faces tried, the template given one, the copy of a
// font that declares every code page, and the documentation of the stand-ins.
#include "preview/dialog_fonts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "preview/resource_bytes.h"

namespace hshtab::preview {
namespace {

using testing::ResourceBytes;

// Builds the expected bytes as well as the input, so a changed face can be compared with a whole
// template instead of field by field. Both forms carry the same title and two buttons; only the
// header, the font block and the layout of the items differ.
std::vector<std::uint8_t> withItems(bool extended, const std::string& face) {
    ResourceBytes t;
    // The extended form opens with version 1 and the mark 0xFFFF, and its style comes last, after
    // the help id and the extended style. The older form starts with the style itself.
    if (extended) t.u16(1).u16(0xFFFF).u32(0).u32(0).u32(0x80C800C0);
    else t.u32(0x80C800C0).u32(0);
    t.u16(2).u16(0).u16(0).u16(200).u16(100).u16(0).u16(0).string16("IDS_TITLE");
    // The extended form puts the weight and the italic and character set bytes between the point
    // size and the face, so the face begins four bytes further on relative to the size.
    if (extended) t.u16(8).u16(400).u16(0x0100);
    else t.u16(8);
    t.string16(face);
    for (const std::uint32_t id : {1u, 1004u}) {
        // Each item starts at a multiple of four, so the padding depends on the face. In the older
        // form the face starts at byte 44: "MS Shell Dlg" with its terminator ends at 70 and needs
        // two bytes of padding, "X" ends at 48 and needs none.
        t.align4();
        if (extended) t.u32(0).u32(0).u32(0x50010000).u16(10).u16(10).u16(50).u16(14).u32(id);
        else t.u32(0x50010000).u32(0).u16(10).u16(10).u16(50).u16(14).u16(std::uint16_t(id));
        t.ordinal(0x80).string16("IDS_OK").u16(0);
    }
    return t.bytes();
}

TEST(DialogFonts, AFaceOfAnyLengthKeepsEveryControl) {
    for (const bool extended : {true, false})
        for (const std::string face : {"X", "IPAPGothic", "WenQuanYi Zen Hei", "Lohit"}) {
            const auto original = withItems(extended, "MS Shell Dlg");
            const auto dialog = readDialogTemplate(original);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->fontFace, "MS Shell Dlg");
            // Widening letter by letter is enough here because the faces are plain ASCII.
            const auto changed = withFontFace(original, *dialog, std::u16string(face.begin(), face.end()));
            // The same template as one written with that face from the start.
            EXPECT_EQ(changed, withItems(extended, face)) << face;
        }
}

TEST(DialogFonts, ATemplateWithoutAFontIsCopiedUnchanged) {
    ResourceBytes t;
    // The style lacks the 0x40 bit (DS_SETFONT) that the other templates here set, so no font
    // block follows the caption and there is no face to replace.
    t.u32(0x80C80080).u32(0).u16(0).u16(0).u16(0).u16(100).u16(50).u16(0).u16(0).string16("Caption");
    const auto dialog = readDialogTemplate(t.bytes());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(withFontFace(t.bytes(), *dialog, u"IPAPGothic"), t.bytes());
}

TEST(DialogFonts, TheWindowsFaceOfTheLanguageComesFirstThenItsStandIn) {
    using Faces = std::vector<std::string>;
    EXPECT_EQ(shellFaceCandidates(0x11, 932), (Faces{"MS UI Gothic", "IPAPGothic", "Tahoma"}));
    // Language 0x04 stands here twice: the code page, 936 or 950, decides between the simplified
    // and the traditional Chinese face.
    EXPECT_EQ(shellFaceCandidates(0x04, 936), (Faces{"SimSun", "WenQuanYi Zen Hei", "Tahoma"}));
    EXPECT_EQ(shellFaceCandidates(0x04, 950), (Faces{"PMingLiU", "WenQuanYi Zen Hei", "Tahoma"}));
    EXPECT_EQ(shellFaceCandidates(0x12, 949), (Faces{"Gulim", "NanumGothic", "Tahoma"}));
    // Tahoma is both the Windows face for Thai and the last resort, and the list keeps it twice.
    EXPECT_EQ(shellFaceCandidates(0x1E, 874), (Faces{"Tahoma", "Loma", "Tahoma"}));
    EXPECT_EQ(shellFaceCandidates(0x39, 65001), (Faces{"Mangal", "Lohit Devanagari", "Tahoma"}));
    EXPECT_EQ(shellFaceCandidates(0x07, 1252), (Faces{"Tahoma"}));
    EXPECT_EQ(shellFaceCandidates(0, 1252), (Faces{"Tahoma"}));
    EXPECT_TRUE(isShellDialogFace("MS Shell Dlg"));
    EXPECT_TRUE(isShellDialogFace("ms shell dlg 2"));
    EXPECT_FALSE(isShellDialogFace("MS Sans Serif"));
    EXPECT_EQ(standInFor("ms ui gothic"), "IPAPGothic");
    EXPECT_EQ(scriptSample(0x11, 932), U'\u3042');
    EXPECT_EQ(scriptSample(0x07, 1252), 0u);
    EXPECT_EQ(standInFor("Tahoma"), "");
}

// A TrueType file of one table: an OS/2 table of `version` and `length` bytes.
std::vector<std::uint8_t> fontWithOs2(std::uint16_t version, std::uint32_t length, std::uint32_t at = 28) {
    std::vector<std::uint8_t> font = {0, 1, 0, 0, 0, 1, 0, 16, 0, 0, 0, 0, 'O', 'S', '/', '2', 0, 0, 0, 0};
    // TrueType numbers are big-endian, so the high byte goes first. These eight bytes, offset then
    // length, complete the record.
    for (const std::uint32_t v : {at, length})
        for (int shift = 24; shift >= 0; shift -= 8) font.push_back(std::uint8_t(v >> shift));
    font.resize(at + length, 0);
    font[at] = std::uint8_t(version >> 8);
    font[at + 1] = std::uint8_t(version);
    return font;
}

// Reads the first code page field, 78 bytes into the OS/2 table, high byte first. The indexes are
// unchecked, so the font must reach at least to `os2 + 82`.
std::uint32_t codePageRange(const std::vector<std::uint8_t>& font, std::size_t os2) {
    return std::uint32_t(font[os2 + 78]) << 24 | std::uint32_t(font[os2 + 79]) << 16 |
           std::uint32_t(font[os2 + 80]) << 8 | font[os2 + 81];
}

TEST(DialogFonts, ACopyOfAFontDeclaresEveryAnsiCodePage) {
    auto font = fontWithOs2(4, 96);
    font[28 + 81] = 0x01;  // 1252 alone
    ASSERT_TRUE(declareEveryCodePage(font));
    // Bits 0 to 8 are the nine code pages from 1250 to 1258, bits 16 to 20 the other five.
    EXPECT_EQ(codePageRange(font, 28), 0x001F01FFu);  // 1250 to 1258, 874, 932, 936, 949, 950
    auto unchanged = fontWithOs2(4, 96);
    declareEveryCodePage(unchanged);
    for (std::size_t i = 0; i < unchanged.size(); ++i) {
        if (i < 28 + 78 || i >= 28 + 82) {
            EXPECT_EQ(unchanged[i], font[i]) << i;
        }
    }

    // A collection: every face of it (here one face, listed twice), its tables at offsets
    // from the start of the file.
    std::vector<std::uint8_t> collection = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 20, 0, 0, 0, 20};
    // Built with its table at 48, since the collection's header takes 20 bytes and the copied face
    // directory 28. Only the directory is taken over; the table itself is laid out anew below.
    const auto face = fontWithOs2(1, 86, 48);
    collection.insert(collection.end(), face.begin(), face.begin() + 28);
    collection.resize(48 + 86, 0);
    collection[49] = 1;  // version 1
    ASSERT_TRUE(declareEveryCodePage(collection));
    EXPECT_EQ(codePageRange(collection, 48), 0x001F01FFu);
}

TEST(DialogFonts, AFontWithoutCodePageRangesOrDamagedIsLeftAlone) {
    // A version 0 table of 78 bytes ends just where the code page field would begin.
    auto version0 = fontWithOs2(0, 78);
    const auto before = version0;
    EXPECT_FALSE(declareEveryCodePage(version0));
    EXPECT_EQ(version0, before);
    auto cut = fontWithOs2(4, 96);
    // The record still claims 96 bytes from 28 on, but the file now ends before the field at 106.
    cut.resize(100);
    EXPECT_FALSE(declareEveryCodePage(cut));
    std::vector<std::uint8_t> tiny = {0, 1, 0};
    EXPECT_FALSE(declareEveryCodePage(tiny));
    // The header claims 0x7F000000 faces and ends without a single offset.
    std::vector<std::uint8_t> noFaces = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0x7F, 0, 0, 0};
    EXPECT_FALSE(declareEveryCodePage(noFaces));
}

TEST(DialogFonts, TheDocumentationNamesEveryStandIn) {
#ifndef HSHTAB_SOURCE_DIR
    GTEST_SKIP() << "the documents are read where they stand in the tree, on the build machine";
#else
    std::ifstream in(std::string(HSHTAB_SOURCE_DIR) + "/docs/preview-fonts.md", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& row : faceRows()) {
        // The cells' order and spacing must match the document's table exactly. A file that cannot
        // be read leaves the text empty, so the rows are then reported as missing.
        const std::string line = std::string("| ") + row.languages + " | " + row.windows + " | " + row.standIn +
                                 " | `" + row.package + "` |";
        EXPECT_NE(text.str().find(line), std::string::npos) << line;
    }
#endif
}

}  // namespace
}  // namespace hshtab::preview
