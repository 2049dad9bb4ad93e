// The keys of resource scripts: dialog captions and control texts, what is left out, and
// damaged scripts whose other dialogs are still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "extract/rc_reader.h"
#include "extract/script_text.h"
#include "support/test_files.h"
#include "unit/extract/key_collector.h"

namespace hshtab::testing {
namespace {

using Strings = std::vector<std::string>;

struct Read {
    Strings uses;
    Strings findings;
};

Read readScript(std::string_view script) {
    KeyCollector keys;
    base::FindingList findings;
    extract::readResourceScript(script, "demo.rc", keys, findings);
    return {keys.uses, printed(findings)};
}

// Laid out as Visual Studio writes scripts, with the resources around dialogs that the
// reader steps over.
constexpr std::string_view kScript = R"(// Microsoft Visual C++ generated resource script.
#include "resource.h"
#define APSTUDIO_READONLY_SYMBOLS
#include "winres.h"   /* a comment "with quotes" */
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US

IDR_MAIN MENU
BEGIN
    POPUP "IDS_MENU_FILE"
    BEGIN
        MENUITEM "IDS_MENU_OPEN", ID_FILE_OPEN
    END
END

IDD_ABOUT DIALOGEX 0, 0, 170, 62
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "IDS_ABOUT_TITLE"
FONT 8, "MS Shell Dlg", 0, 0, 0x1
BEGIN
    ICON            IDR_MAINFRAME,IDC_STATIC,14,14,21,20
    LTEXT           "IDS_ABOUT_VERSION",IDC_STATIC,42,14,114,8,SS_NOPREFIX
    CONTROL         "IDS_ABOUT_LINK",IDC_LINK,"Button",BS_AUTOCHECKBOX |
                    WS_TABSTOP,42,26,114,8
    // PUSHBUTTON "IDS_COMMENTED_OUT",IDOK,113,41,50,14
    DEFPUSHBUTTON   "IDS_OK",IDOK,113,41,50,14,WS_GROUP
END

IDD_OPTIONS DIALOG 0, 0, 200, 100
CAPTION "IDS_OPTIONS_TITLE"
{
    GROUPBOX "IDS_OPTIONS_GROUP", -1, 5, 5, 190, 60
    AUTORADIOBUTTON "IDS_OPTIONS_ONE", 101, 10, 15, 80, 10, WS_GROUP | NOT WS_TABSTOP
    RADIOBUTTON "IDS_OPTIONS_TWO", 102, 10, 27, (80 + 10), 10
    CHECKBOX "IDS_OPTIONS_CHECK", 103, 10, 39, 80, 10
    AUTOCHECKBOX "IDS_OPTIONS_AUTO", 104, 10, 51, 80, 10
    STATE3 "IDS_OPTIONS_STATE", 105, 100, 15, 80, 10
    AUTO3STATE "IDS_OPTIONS_AUTO3", 106, 100, 27, 80, 10
    RTEXT "IDS_OPTIONS_RIGHT", -1, 100, 39, 80, 10
    CTEXT "IDS_OPTIONS_CENTRE", -1, 100, 51, 80, 10
    PUSHBOX "IDS_OPTIONS_BOX", 107, 10, 70, 50, 14
    PUSHBUTTON "IDS_""QUOTED""", 108, 70, 70, 50, 14
    CONTROL "IDS_OPTIONS_STATIC", -1, STATIC, SS_LEFT, 10, 85, 80, 8
    CONTROL "IDS_OPTIONS_\
JOINED", -1, "Static", SS_LEFT, 100, 85, 80, 8
}

STRINGTABLE
BEGIN
    IDS_ABOUT_TITLE "About"
END

GUIDELINES DESIGNINFO
BEGIN
    IDD_ABOUT, DIALOG
    BEGIN
        LEFTMARGIN, 7
    END
END
)";

// Conditional groups as real programs write them: a dialog's header chosen by #ifdef, a
// block kept out by #if 0 whose BEGIN has no END, Visual Studio's own blocks.
constexpr std::string_view kConditional = R"(#include "resource.h"
#define HAS_WIDE_LAYOUT 1
#ifdef APSTUDIO_INVOKED
1 TEXTINCLUDE
BEGIN
    "resource.h\0"
END
#endif
#if !defined(AFX_RESOURCE_DLL) || defined(AFX_TARG_ENU)
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US
#endif
#ifdef _WIN64
IDD_MAIN DIALOGEX 0, 0, 200, 100
#else
IDD_MAIN DIALOGEX 0, 0, 180, 100
#endif
CAPTION "IDS_MAIN"
BEGIN
#if 0
    GROUPBOX "IDS_OLD", -1, 1, 1, 1, 1
    BEGIN
#elif defined(HAS_WIDE_LAYOUT) && HAS_WIDE_LAYOUT > 0 /* the new layout */
    LTEXT "IDS_WIDE", -1, 1, 1, 1, 1
#else
    LTEXT "IDS_NARROW", -1, 1, 1, 1, 1
#endif
#  if RC_INVOKED && _WIN32 && (1 << 3) == 0x8 ? !_DEBUG : 0
    LTEXT "IDS_RELEASE", -1, 1, 1, 1, 1
#  endif
#undef HAS_WIDE_LAYOUT
#ifndef HAS_WIDE_LAYOUT
    LTEXT "IDS_UNDEFINED", -1, 1, 1, 1, 1
#endif
#if WINVER >= 0x0500 || \
    defined(CUSTOM)
    LTEXT "IDS_FROM_A_HEADER", -1, 1, 1, 1, 1
#endif
END
)";

TEST(ResourceScript, ReadsTheGroupsAResourceCompilerCompiles) {
    const auto read = readScript(kConditional);
    EXPECT_EQ(read.uses, (Strings{"IDS_MAIN@17", "IDS_WIDE@23", "IDS_RELEASE@28", "IDS_UNDEFINED@32"}));
    EXPECT_EQ(read.findings, Strings{});
}

TEST(ResourceScript, UnmatchedOrUnreadableConditionsAreErrorsAtTheirLines) {
    const auto read = readScript("#endif\n#if (1 +\nIDD_A DIALOG 0, 0, 1, 1\n#elif 1\nIDD_B DIALOG 0, 0, 1, 1\n"
                                 "BEGIN\n LTEXT \"IDS_B\", 1, 1, 1, 1, 1\nEND\n#else\n#else\n#endif\n#ifdef X\n");
    EXPECT_EQ(read.uses, Strings{"IDS_B@7"});
    EXPECT_EQ(read.findings, (Strings{"demo.rc:1: error: #elif, #else or #endif without its #if",
                                      "demo.rc:2: error: condition cannot be read (the condition ends where an operand belongs); "
                                      "its lines are left out",
                                      "demo.rc:10: error: #elif, #else or #endif without its #if",
                                      "demo.rc:12: error: #if has no #endif"}));
}

// Brackets nested a hundred thousand deep, macros that double at each of 40 levels, and a
// macro called within its own argument a thousand deep: conditions beyond the limits, named,
// not an exhausted stack or an endless evaluation.
TEST(ResourceScript, HostileConditionsAreBeyondTheLimitsNamed) {
    std::string script = "#if " + std::string(100000, '(') + "1" + std::string(100000, ')') + "\n#endif\n";
    for (int i = 0; i < 40; ++i) script += "#define M" + std::to_string(i) + " (M" + std::to_string(i + 1) + "+M" + std::to_string(i + 1) + ")\n";
    script += "#if M0\n#endif\n#define F(x) x\n#if ";
    for (int i = 0; i < 1000; ++i) script += "F(";
    script += std::string(1000, ')') + "\n#endif\n";
    const std::string limit = "error: condition is beyond this reader's limit (";
    EXPECT_EQ(readScript(script).findings,
              (Strings{"demo.rc:1: " + limit + "brackets and operators nest deeper than 256); its lines are left out",
                       "demo.rc:43: " + limit + "macros expand to more than 65536 tokens); its lines are left out",
                       "demo.rc:46: " + limit + "macro calls nest deeper than 64 within arguments); its lines are left out"}));
}

TEST(ResourceScript, FindsTheCaptionAndControlTextsOfEveryDialog) {
    const auto read = readScript(kScript);
    EXPECT_EQ(read.uses, (Strings{"IDS_ABOUT_TITLE@17", "IDS_ABOUT_VERSION@21", "IDS_ABOUT_LINK@22", "IDS_OK@25",
                                  "IDS_OPTIONS_TITLE@29", "IDS_OPTIONS_GROUP@31", "IDS_OPTIONS_ONE@32",
                                  "IDS_OPTIONS_TWO@33", "IDS_OPTIONS_CHECK@34", "IDS_OPTIONS_AUTO@35",
                                  "IDS_OPTIONS_STATE@36", "IDS_OPTIONS_AUTO3@37", "IDS_OPTIONS_RIGHT@38",
                                  "IDS_OPTIONS_CENTRE@39", "IDS_OPTIONS_BOX@40", "IDS_\"QUOTED\"@41",
                                  "IDS_OPTIONS_STATIC@42", "IDS_OPTIONS_JOINED@43"}));
    EXPECT_EQ(read.findings, Strings{});
}

TEST(ResourceScript, LeavesOutWhatTranslateDlgTextLeavesAlone) {
    const auto read = readScript(R"(IDD_X DIALOGEX 0, 0, 100, 100
BEGIN
    EDITTEXT IDC_A, 1, 1, 10, 10, ES_AUTOHSCROLL
    COMBOBOX IDC_B, 1, 1, 10, 10, CBS_DROPDOWN
    CONTROL "IDS_EDIT_TEXT", IDC_C, "Edit", ES_LEFT, 1, 1, 10, 10
    CONTROL "IDS_EDIT_LOWER", IDC_D, "edit", ES_LEFT, 1, 1, 10, 10
    CONTROL "IDS_EDIT_WORD", IDC_E, EDIT, ES_LEFT, 1, 1, 10, 10
    CONTROL "IDS_LIST", IDC_F, LISTBOX, 0, 1, 1, 10, 10
    CONTROL "IDS_BOX", IDC_G, "Box", 0, 1, 1, 10, 10
    CONTROL "IDS_RICH", IDC_H, "RichEdit20A", 0, 1, 1, 10, 10
    CONTROL "IDS_COMBO_EX", IDC_I, "ComboBoxEx32", 0, 1, 1, 10, 10
    CONTROL "IDI_APP", IDC_J, "Static", SS_ICON | SS_CENTERIMAGE, 1, 1, 10, 10
    CONTROL "IDB_LOGO", IDC_K, "Static", SS_BITMAP, 1, 1, 10, 10
    ICON "IDI_OTHER", IDC_L, 1, 1, 10, 10
    LTEXT "", IDC_M, 1, 1, 10, 10
END
)");
    EXPECT_EQ(read.uses, (Strings{"IDS_RICH@10", "IDS_COMBO_EX@11"}));
    EXPECT_EQ(read.findings, Strings{});
}

TEST(ResourceScript, WarnsOfTextsThatCannotBeKeys) {
    const auto read = readScript("IDD_X DIALOG 0, 0, 10, 10\nCAPTION \"Settings dialog\"\nBEGIN\n"
                                 "  LTEXT \"&\", 1, 1, 1, 1, 1\n  LTEXT \"IDS_A=B\", 2, 1, 1, 1, 1\n"
                                 "  LTEXT \"IDS_\\tTAB\", 3, 1, 1, 1, 1\n  LTEXT \"IDS_\\x1b[0m\", 4, 1, 1, 1, 1\nEND\n");
    EXPECT_EQ(read.uses, Strings{});
    EXPECT_EQ(read.findings,
              (Strings{"demo.rc:2: warning: 'Settings dialog' cannot be a key: it holds a space; translateDlgText "
                       "shows it as it stands, untranslated",
                       "demo.rc:4: warning: '&' cannot be a key: it is shorter than 2 bytes; translateDlgText shows it "
                       "as it stands, untranslated",
                       "demo.rc:5: warning: 'IDS_A=B' cannot be a key: it holds \"=\"; translateDlgText shows it as it "
                       "stands, untranslated",
                       "demo.rc:6: warning: 'IDS_\\tTAB' cannot be a key: it holds a control character; translateDlgText "
                       "shows it as it stands, untranslated",
                       "demo.rc:7: warning: 'IDS_\\x1b[0m' cannot be a key: it holds a control character; "
                       "translateDlgText shows it as it stands, untranslated"}));
}

TEST(ResourceScript, DialogMissingItsEndIsAnErrorAndTheNextDialogIsStillRead) {
    const auto read = readScript("IDD_A DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"IDS_A\", 1, 1, 1, 1, 1\n"
                                 "IDD_B DIALOGEX 0, 0, 10, 10\nCAPTION \"IDS_B_TITLE\"\nBEGIN\n"
                                 "  PUSHBUTTON \"IDS_B\", 2, 1, 1, 1, 1\nEND\nEND\n"
                                 "IDD_C DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"IDS_C\", 1, 1, 1, 1, 1\n");
    EXPECT_EQ(read.uses, (Strings{"IDS_A@3", "IDS_B_TITLE@5", "IDS_B@7", "IDS_C@12"}));
    EXPECT_EQ(read.findings, (Strings{"demo.rc:2: error: BEGIN has no END before dialog 'IDD_B' at line 4",
                                      "demo.rc:9: error: END without a BEGIN", "demo.rc:11: error: BEGIN has no END"}));
}

TEST(ResourceScript, MenuMissingItsEndDoesNotHideTheDialogAfterIt) {
    const auto read = readScript("IDR_M MENU\nBEGIN\n  POPUP \"&File\"\n  BEGIN\n  END\n"
                                 "IDD_A DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"IDS_A\", 1, 1, 1, 1, 1\nEND\n");
    EXPECT_EQ(read.uses, Strings{"IDS_A@8"});
    EXPECT_EQ(read.findings, Strings{"demo.rc:2: error: BEGIN has no END before dialog 'IDD_A' at line 6"});
}

TEST(ResourceScript, UnterminatedStringOrCommentIsAnErrorAtItsLine) {
    const auto read = readScript("IDD_A DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"IDS_CUT, 1, 1, 1, 1, 1\n"
                                 "  LTEXT \"IDS_NEXT\", 1, 1, 1, 1, 1\n  /* never closed\n"
                                 "  LTEXT \"IDS_AFTER\", 1, 1, 1, 1, 1\nEND\n");
    EXPECT_EQ(read.uses, (Strings{"IDS_NEXT@4", "IDS_AFTER@6"}));
    EXPECT_EQ(read.findings, (Strings{"demo.rc:3: error: string has no closing quote on its line",
                                      "demo.rc:5: error: comment has no end (\"*/\"); reading goes on at the next line"}));
}

// Each prefix in a buffer of its own size, so that a read past the end is a fault the
// sanitizers see; every finding stays within the lines there are.
TEST(ResourceScript, EveryTruncationIsReadWithinItsBytes) {
    for (const std::string_view whole : {kScript, kConditional})
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        const auto prefix = std::make_unique<char[]>(size);
        whole.copy(prefix.get(), size);
        KeyCollector keys;
        base::FindingList findings;
        extract::readResourceScript({prefix.get(), size}, "demo.rc", keys, findings);
        const auto lines = std::size_t(std::count(whole.begin(), whole.begin() + std::ptrdiff_t(size), '\n')) + 1;
        for (const auto& finding : findings.findings()) ASSERT_LE(finding.line, lines) << size;
    }
}

std::string inUtf16(std::string_view text, bool bigEndian, bool mark) {
    std::string out = mark ? (bigEndian ? "\xfe\xff" : "\xff\xfe") : "";
    for (const char c : text) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

TEST(ResourceScript, ReadsUtf16ScriptsOfEitherOrderWithOrWithoutTheirMark) {
    for (const bool bigEndian : {false, true})
    for (const bool mark : {true, false}) {
        const extract::ScriptText text(toBytes(inUtf16(kScript, bigEndian, mark)));
        EXPECT_EQ(text.encoding(), bigEndian ? extract::ScriptEncoding::utf16be : extract::ScriptEncoding::utf16le);
        EXPECT_EQ(readScript(text.text()).uses, readScript(kScript).uses) << bigEndian << mark;
        EXPECT_EQ(text.warning(), "");
    }
    const std::string withUmlaut("\xff\xfe\"\0I\0D\0S\0_\0\xe4\0\"\0", 16);
    const extract::ScriptText umlaut(toBytes(withUmlaut));
    EXPECT_EQ(umlaut.text(), "\"IDS_\xc3\xa4\"");
    // U+4E00 and U+0100 have a NUL byte in the other half: still little-endian.
    const std::string han = std::string("\x00\x4e\x00\x01", 4) + inUtf16(kScript, false, false);
    EXPECT_EQ(extract::ScriptText(toBytes(han)).text(), "\xe4\xb8\x80\xc4\x80" + std::string(kScript));
}

TEST(ResourceScript, WarnsOfNulBytesThatAreNotUtf16AndOfHalfACharacter) {
    using namespace std::string_literals;
    const extract::ScriptText stray(toBytes("IDD_A DIALOG 0, 0, 1, 1\n\0CAPTION \"IDS_A\"\n"s));
    EXPECT_EQ(stray.encoding(), extract::ScriptEncoding::bytes);
    EXPECT_EQ(stray.warning(), "holds NUL bytes but does not read as UTF-16LE or UTF-16BE; read as 8-bit text, its "
                               "keys may be wrong");
    const extract::ScriptText odd(toBytes(inUtf16("\"IDS_A\"", true, true) + "x"));
    EXPECT_EQ(odd.text(), "\"IDS_A\"");
    EXPECT_EQ(odd.warning(), "ends in half a UTF-16BE character, which is left out");
}

}  // namespace
}  // namespace hshtab::testing
