// One real dialog shown in Czech, Russian, Japanese, Traditional Chinese (declared Big5), Arabic and
// Hindi (UTF-8) through translateDlgText and DialogTranslator, whatever the process's ANSI
// code page: CTest runs this with 1252 and again with 1251 and 932 (HSHTAB_EXPECT_ACP).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "hshtab.hpp"
#include "script_dialog_ids.h"
#include "support/scratch_settings.h"
#include "support/script_tables.h"
#include "support/table_writer.h"
#include "support/window_tree.h"

namespace {

using hshtab::testing::scriptTables;
using hshtab::testing::ScriptTable;
using hshtab::testing::TableWriter;
using hshtab::testing::TempDir;
using Texts = std::vector<std::wstring>;

INT_PTR CALLBACK dialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The system's own reading of UTF-8: the reference every window text is held against.
std::wstring wide(const std::string& utf8) {
    std::wstring text(utf8.size(), L'\0');
    text.resize(std::size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), int(text.size()))));
    return text;
}

std::wstring textOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

class ScriptDialog {
public:
    ScriptDialog()
        : window_(CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SCRIPT), nullptr, dialogProc, 0)) {}
    ~ScriptDialog() {
        if (window_) DestroyWindow(window_);
    }
    ScriptDialog(const ScriptDialog&) = delete;
    ScriptDialog& operator=(const ScriptDialog&) = delete;

    HWND window() const { return window_; }
    // Caption, OK, Cancel, label, edit field, the text that is no key. The dialog is a window
    // of the ANSI interface, whose GetWindowTextW passes through the process's code page: its
    // caption is read as the system keeps it.
    Texts texts() const {
        wchar_t caption[256] = {};
        InternalGetWindowText(window_, caption, 256);
        Texts texts{caption};
        for (const int id : {IDC_SC_OK, IDC_SC_CANCEL, IDC_SC_LABEL, IDC_SC_EDIT, IDC_SC_PLAIN})
            texts.push_back(textOf(GetDlgItem(window_, id)));
        return texts;
    }

private:
    HWND window_;
};

Texts expectedTexts(const ScriptTable& script) {
    Texts texts;
    for (const auto& text : script.texts) texts.push_back(wide(text.utf8));  // title, OK, Cancel, label
    texts.push_back(L"IDS_OK");
    texts.push_back(L"Zoom 100 %");
    return texts;
}

const ScriptTable kEnglish{"en", "0x09", nullptr, 1252,
                           {{"IDS_TITLE", "Settings", "Settings"},
                            {"IDS_OK", "OK", "OK"},
                            {"IDS_CANCEL", "Cancel", "Cancel"},
                            {"IDS_LABEL", "Stay signed in", "Stay signed in"}}};

class ScriptDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& script : tables()) script.writer().writeTo(path(script));
    }
    std::string path(const ScriptTable& script) const { return dir.file(std::string("strings.") + script.name + ".hsh"); }
    static std::vector<ScriptTable> tables() {
        auto all = scriptTables();
        all.push_back(kEnglish);
        return all;
    }

    TempDir dir;
};

TEST_F(ScriptDialogTest, RunsInTheCodePageItWasGiven) {
    const char* expected = std::getenv("HSHTAB_EXPECT_ACP");
    EXPECT_EQ(GetACP(), UINT(std::atoi(expected ? expected : "1252")));
}

TEST_F(ScriptDialogTest, TranslateDlgTextShowsEveryScript) {
    for (const auto& script : tables()) {
        SCOPED_TRACE(script.name);
        ScriptDialog dialog;
        ASSERT_NE(dialog.window(), nullptr) << "error " << GetLastError();
        StringSet* set = initStringSet(path(script).c_str());
        EXPECT_NE(translateDlgText(set, dialog.window()), 0);
        EXPECT_EQ(dialog.texts(), expectedTexts(script));
        freeStringSet(set);
    }
}

// A second translation finds no key in the texts the first gave: each window keeps its text,
// even one no byte of the process's code page can hold.
TEST_F(ScriptDialogTest, TranslatingTwiceKeepsEveryScript) {
    for (const auto& script : tables()) {
        SCOPED_TRACE(script.name);
        ScriptDialog dialog;
        StringSet* set = initStringSet(path(script).c_str());
        translateDlgText(set, dialog.window());
        translateDlgText(set, dialog.window());
        EXPECT_EQ(dialog.texts(), expectedTexts(script));
        freeStringSet(set);
    }
}

TEST_F(ScriptDialogTest, DialogTranslatorSwitchesThroughEveryScriptAndBack) {
    ScriptDialog dialog;
    ASSERT_NE(dialog.window(), nullptr) << "error " << GetLastError();
    std::vector<hshtab::Table> opened;
    for (const auto& script : tables()) opened.emplace_back(path(script));
    hshtab::DialogTranslator translator;
    translator.translate(opened.back(), dialog.window());  // English
    EXPECT_EQ(dialog.texts(), expectedTexts(kEnglish));
    auto order = tables();
    for (std::size_t i = 0; i < order.size(); ++i) {
        translator.retranslate(opened[i]);
        EXPECT_EQ(dialog.texts(), expectedTexts(order[i])) << order[i].name;
    }
    for (std::size_t i = order.size(); i-- > 0;) {
        translator.retranslate(opened[i]);
        EXPECT_EQ(dialog.texts(), expectedTexts(order[i])) << "back to " << order[i].name;
    }
}

// A host's own window services take the table's bytes, as they always did.
TEST_F(ScriptDialogTest, AHostsWindowServicesGetTheTablesBytes) {
    hshtab::testing::WindowTree tree;
    void* root = tree.add(nullptr, "Dialog", "IDS_TITLE");
    void* label = tree.add(root, "Static", "IDS_LABEL");
    const WindowServices services = hshtab::testing::WindowTree::services();
    setWindowServices(&services);
    StringSet* set = initStringSet(path(scriptTables()[0]).c_str());
    translateDlgText(set, root);
    setWindowServices(nullptr);
    freeStringSet(set);
    EXPECT_EQ(tree.at(root).text, scriptTables()[0].texts[0].bytes);
    EXPECT_EQ(tree.at(label).text, scriptTables()[0].texts[3].bytes);
}

// The locale of the run is the user's interface language under Wine (HSHTAB_EXPECT_LANGUAGE),
// after the application's own setting.
TEST(UserLanguagesTest, TheApplicationsSettingThenTheSystemsLanguages) {
    hshtab::testing::ScratchSettings settings;
    const auto application = settings.newApplication();
    const auto system = hshtab::userLanguages(application.c_str());
    if (const char* expected = std::getenv("HSHTAB_EXPECT_LANGUAGE")) {
        ASSERT_FALSE(system.empty());
        EXPECT_EQ(system.front().substr(0, 2), expected);
        EXPECT_EQ(system.front().find('-'), std::string::npos);  // Windows' "ru-RU" reads "ru_RU"
    }
    settings.setString(application, "", "de");
    const auto withSetting = hshtab::userLanguages(application.c_str());
    ASSERT_FALSE(withSetting.empty());
    EXPECT_EQ(withSetting.front(), "de");
    EXPECT_EQ(withSetting.size(), system.size() + 1 - (std::find(system.begin(), system.end(), "de") != system.end()));
}

}  // namespace
