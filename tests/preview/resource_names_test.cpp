// Dialog names from resource headers.
#include "preview/resource_names.h"

#include <gtest/gtest.h>

#include "preview/preview_findings.h"

namespace hshtab::preview {
namespace {

TEST(ResourceNames, ReadsDefinitionsOfNumbers) {
    ResourceNames names;
    // The adjacent literals form one header text. It mixes CRLF and LF line ends, and its last
    // definition stops at the end of the text with no newline.
    names.read("// resource.h\r\n"
               "#pragma once\r\n"
               "#define IDD_SETTINGS 101\r\n"
               "  #  define\tIDD_ABOUT 0x66 // the about box\n"
               "#define IDC_APPLY 1003 /* a button */\n"
               "#define IDC_FIRST 100\n"
               "#define IDD_FIRST 100\n"    // a dialog's name wins over a control's
               "#define IDD_LATER 101\n"    // but not over an earlier dialog's
               "#define IDS_TEXT \"text\"\n"
               "#define IDD_EXPRESSION (101 + 1)\n"
               "#define IDD_HUGE 70000\n"
               "#define 9LIVES 5\n"
               "#defineIDD_GLUED 7\n"
               "#define IDD_TRAILING 8 junk");
    EXPECT_EQ(names.nameOf(101), "IDD_SETTINGS");
    // 0x66 is 102, so this lookup covers hexadecimal, blanks around the #, a tab after define and
    // a trailing // comment together.
    EXPECT_EQ(names.nameOf(102), "IDD_ABOUT");
    EXPECT_EQ(names.nameOf(1003), "IDC_APPLY");
    EXPECT_EQ(names.nameOf(100), "IDD_FIRST");
    // Each number is what a laxer reader would have stored: 5 for a name starting with a digit, 7
    // for a missing blank after define, 8 for a value followed by junk, and 70000 - 65536 = 4464
    // for a value cut to 16 bits.
    for (const std::uint16_t none : {5, 7, 8, 70000 & 0xFFFF}) EXPECT_FALSE(names.nameOf(none)) << none;
}

TEST(ResourceNames, NameDialogsInFindings) {
    ResourceNames names;
    names.read("#define IDD_SETTINGS 101\n");
    EXPECT_EQ(dialogLabel(NameOrNumber(std::uint16_t(101)), names), "dialog IDD_SETTINGS (101)");
    EXPECT_EQ(dialogLabel(NameOrNumber(std::uint16_t(102)), names), "dialog 102");
    // A dialog named by a string has no number to look up or to show in parentheses.
    EXPECT_EQ(dialogLabel(NameOrNumber(std::string("IDD_NAMED")), names), "dialog IDD_NAMED");
}

// A control is named by a number's name that names no dialog, a control's (IDC_) first.
TEST(ResourceNames, NameControlsByTheirNameAndKey) {
    ResourceNames names;
    names.read("#define IDD_SETTINGS 101\n#define IDC_NAME 101\n#define ID_APPLY 1003\n#define IDC_APPLY 1003\n"
               "#define IDOK_LIKE 1004\n#define IDS_LATER 1004\n");
    EXPECT_EQ(names.nameOf(101), "IDD_SETTINGS");
    EXPECT_EQ(names.controlNameOf(101), "IDC_NAME");
    // ID_APPLY is read first, yet the later IDC_APPLY replaces it: the prefix outweighs the order.
    EXPECT_EQ(names.controlNameOf(1003), "IDC_APPLY");
    // Neither name for 1004 starts with IDC_, so the earlier one stays.
    EXPECT_EQ(names.controlNameOf(1004), "IDOK_LIKE");
    EXPECT_EQ(controlLabel(1003, "Button", names, "IDS_APPLY"), "control IDC_APPLY (1003, Button), key IDS_APPLY");
    EXPECT_EQ(controlLabel(1005, "Static", names, "IDS_NOTE"), "control 1005 (Static), key IDS_NOTE");
    // The id is shown signed, as -1 and not 65535, and without a key argument the label ends after
    // the class.
    EXPECT_EQ(controlLabel(-1, "Static", names), "control -1 (Static)");
    EXPECT_EQ(captionLabel("IDS_TITLE"), "caption, key IDS_TITLE");
    EXPECT_EQ(captionLabel(), "caption");
}

}  // namespace
}  // namespace hshtab::preview
