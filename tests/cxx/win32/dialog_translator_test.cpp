// hshtab::DialogTranslator on real Win32 dialogs: a language switch while the dialogs are open.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hshtab.hpp"
#include "support/table_writer.h"
#include "translator_dialog_ids.h"

namespace {

using hshtab::DialogTranslator;
using hshtab::Table;
using hshtab::testing::TableWriter;
using hshtab::testing::TempDir;

// Returning TRUE for WM_INITDIALOG lets the system set the keyboard focus; 0 for other messages
// leaves them to the dialog manager.
INT_PTR CALLBACK dialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::string textOf(HWND window) {
    if (!IsWindow(window)) return {};  // a destroyed control
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The test dialog with its child dialog inside; destroyed with this object unless already gone.
class SwitchedDialog {
public:
    // Both dialogs are modeless, so creating them returns at once and the test goes on. If the
    // parent fails, window_ stays null and the child is not attempted.
    SwitchedDialog() {
        const HINSTANCE module = GetModuleHandleA(nullptr);
        window_ = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_SWITCHED), nullptr, dialogProc, 0);
        if (window_) child_ = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_SWITCHED_CHILD), window_, dialogProc, 0);
        if (child_) SetWindowPos(child_, nullptr, 160, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ~SwitchedDialog() { destroy(); }
    SwitchedDialog(const SwitchedDialog&) = delete;
    SwitchedDialog& operator=(const SwitchedDialog&) = delete;

    void destroy() {
        // The parent takes its child dialog and controls with it. Clearing window_ makes a second
        // call, such as the destructor's after a test's own, do nothing.
        if (window_ && IsWindow(window_)) DestroyWindow(window_);
        window_ = nullptr;
    }
    HWND window() const { return window_; }
    HWND control(int id) const { return GetDlgItem(window_, id); }

    // Caption, OK, Cancel, label, "Press IDS_OK", edit field, next, count, child caption, child label.
    std::vector<std::string> texts() const {
        // The order must match kEnglish and kGerman, whose entries the tests change by index.
        // GetDlgItem finds direct children only, so the inner label is asked of child_. A
        // destroyed control gives "", which keeps the later places unchanged.
        return {textOf(window_),          textOf(control(IDC_SW_OK)),    textOf(control(IDC_SW_CANCEL)),
                textOf(control(IDC_SW_LABEL)), textOf(control(IDC_SW_SPACED)), textOf(control(IDC_SW_EDIT)),
                textOf(control(IDC_SW_NEXT)), textOf(control(IDC_SW_COUNT)), textOf(child_),
                textOf(GetDlgItem(child_, IDC_SW_CHILD_LABEL))};
    }

private:
    HWND window_ = nullptr;
    HWND child_ = nullptr;
};

// The edit field and a key inside a longer text stay as they are. The second "IDS_OK" is the text
// of IDS_NEXT, and IDS_COUNT shows its key because the English table has no text for it.
const std::vector<std::string> kEnglish = {"Settings", "OK",     "Cancel", "Name:",   "Press IDS_OK",
                                           "IDS_OK",   "IDS_OK", "IDS_COUNT", "Details", "Name:"};
const std::vector<std::string> kGerman = {"Einstellungen", "OK",   "Abbrechen", "Name:",   "Press IDS_OK",
                                          "IDS_OK",        "Weiter", "%d Dateien", "Details", "Name:"};

class DialogTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        TableWriter()
            .add("LS_USPRIMARYLANGUAGE", "0x09")
            .add("IDS_TITLE", "Settings").add("IDS_OK", "OK").add("IDS_CANCEL", "Cancel")
            .add("IDS_LABEL", "Name:").add("IDS_CHILD", "Details")
            .add("IDS_NEXT", "IDS_OK")  // a text that is itself a key: a switch must not follow it
            .writeTo(dir.file("strings.hsh"));
        TableWriter()
            .add("LS_USPRIMARYLANGUAGE", "0x07")
            .add("IDS_TITLE", "Einstellungen").add("IDS_OK", "OK").add("IDS_CANCEL", "Abbrechen")
            .add("IDS_LABEL", "Name:").add("IDS_CHILD", "Details").add("IDS_NEXT", "Weiter")
            .add("IDS_COUNT", "%d Dateien")
            .writeTo(dir.file("strings.de.hsh"));
        english = Table(dir.file("strings.hsh"));
        german = Table(dir.file("strings.de.hsh"));
        ASSERT_TRUE(english.loaded() && german.loaded());
    }

    // Members are destroyed in reverse order, so the translator and both tables go before the
    // directory holding their files.
    TempDir dir;
    Table english;
    Table german;
    DialogTranslator translator;
};

TEST_F(DialogTranslatorTest, SwitchesEveryTextTwiceAndBack) {
    SwitchedDialog dialog;
    ASSERT_NE(dialog.window(), nullptr) << "error " << GetLastError();
    EXPECT_NE(translator.translate(english, dialog.window()), 0);
    EXPECT_EQ(dialog.texts(), kEnglish);
    translator.retranslate(german);
    EXPECT_EQ(dialog.texts(), kGerman);
    translator.retranslate(english);
    EXPECT_EQ(dialog.texts(), kEnglish);
    // The next button now shows "IDS_OK", and this pass must still find "Weiter" through IDS_NEXT.
    // The count must likewise go from its bare key back to "%d Dateien", so a key without a text
    // has to stay remembered too.
    translator.retranslate(german);
    EXPECT_EQ(dialog.texts(), kGerman);
}

TEST_F(DialogTranslatorTest, TranslatingAgainKeepsTheRememberedKeys) {
    SwitchedDialog dialog;
    translator.translate(english, dialog.window());
    const auto windows = translator.remembered();
    translator.translate(english, dialog.window());  // "IDS_NEXT" still shows "IDS_OK", not "OK"
    EXPECT_EQ(dialog.texts(), kEnglish);
    // An equal number shows that the second pass did not enter the same windows twice.
    EXPECT_EQ(translator.remembered(), windows);
    translator.translate(german, dialog.window());
    EXPECT_EQ(dialog.texts(), kGerman);
}

TEST_F(DialogTranslatorTest, LeavesTextsTheProgramSetItself) {
    SwitchedDialog dialog;
    translator.translate(english, dialog.window());
    // This replaces the text the translator left there, IDS_COUNT, so a switch must no longer
    // write to the control although German has a text for that key.
    SetWindowTextA(dialog.control(IDC_SW_COUNT), "3 files");
    SetWindowTextA(dialog.control(IDC_SW_EDIT), "IDS_CANCEL");  // typed by the user
    translator.retranslate(german);
    auto expected = kGerman;
    expected[7] = "3 files";
    expected[5] = "IDS_CANCEL";
    EXPECT_EQ(dialog.texts(), expected);
    translator.retranslate(english);
    EXPECT_EQ(textOf(dialog.control(IDC_SW_COUNT)), "3 files");
}

TEST_F(DialogTranslatorTest, ForgetsWindowsDestroyedBetweenSwitches) {
    SwitchedDialog first;
    SwitchedDialog second;
    translator.translate(english, first.window());
    const auto perDialog = translator.remembered();
    translator.translate(english, second.window());
    EXPECT_EQ(translator.remembered(), 2 * perDialog);

    second.destroy();
    DestroyWindow(first.control(IDC_SW_CANCEL));
    translator.retranslate(german);
    // Two dialogs gave 2 * perDialog; losing the second and one button of the first leaves
    // perDialog - 1. Windows can give a destroyed window's handle to a new window, so an entry
    // kept too long could change an unrelated text.
    EXPECT_EQ(translator.remembered(), perDialog - 1);
    auto expected = kGerman;
    expected[2] = "";  // the destroyed button
    EXPECT_EQ(first.texts(), expected);

    first.destroy();
    translator.retranslate(english);
    EXPECT_EQ(translator.remembered(), 0u);
}

TEST_F(DialogTranslatorTest, ANullDialogChangesNothing) {
    // A null dialog must return 0 and leave nothing for a later retranslate to work on.
    EXPECT_EQ(translator.translate(english, nullptr), 0);
    EXPECT_EQ(translator.remembered(), 0u);
}

}  // namespace
