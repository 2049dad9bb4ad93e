// Translating real Win32 dialogs, created from dialog_test.rc, through hshtab.dll.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dialog_test_ids.h"
#include "hshtab.h"
#include "support/dialog_texts.h"
#include "support/table_writer.h"
#include "support/window_tree.h"

namespace {

using hshtab::testing::TableWriter;
using hshtab::testing::TempDir;
using hshtab::testing::WindowTree;

using hshtab::testing::dialogTexts;
// Creates real dialogs from the test resource, lets translateDlgText replace the keys in their
// windows with texts from a table, and reads the windows back. The fixture writes and loads the
// table and registers the window classes, which must exist before a TestDialog is created. Those
// classes count the texts they receive in textsSent, so a test can tell an untouched window from
// one that was given the same text again. The last test swaps user32 for a fake set of window
// services.
const std::string& kLongKey = hshtab::testing::kLongDialogKey;
// The name is 150 characters long, for the test of long class names.
const std::string kLongClassName = "Panel" + std::string(145, 'p');

// How many texts each window of the test's own classes was sent.
std::map<HWND, int> textsSent;

LRESULT CALLBACK countingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The message still goes on to DefWindowProcA, which stores the text, so textOf can read it
    // back.
    if (message == WM_SETTEXT) ++textsSent[window];
    return DefWindowProcA(window, message, wParam, lParam);
}

void registerTestClasses() {
    // A class stays registered for the whole process and a second registration of the same name
    // would fail, so this runs once. The result is kept, and a failure therefore shows up in each
    // test that calls here.
    static const bool registered = [] {
        for (const std::string& name : {std::string("Box"), std::string("RichEdit"),
                                        std::string("ComboBoxEx32"), kLongClassName}) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = countingWindowProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = name.c_str();
            if (!RegisterClassA(&wc)) return false;
        }
        return true;
    }();
    ASSERT_TRUE(registered) << "error " << GetLastError();
}

INT_PTR CALLBACK dialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

std::string textOf(HWND window) {
    // Longer texts are cut to 255 characters, so the test with a long label reads it through a
    // buffer of its own.
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The test dialog with its child dialog inside, destroyed with this object. Combo-box and
// list-box texts cannot come from the resource, so they are set here.
class TestDialog {
public:
    TestDialog() {
        const HINSTANCE module = GetModuleHandleA(nullptr);
        window_ = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_MAIN), nullptr, dialogProc, 0);
        if (!window_) return;
        // The main dialog is the parent, which puts the child's controls among the windows that
        // EnumChildWindows visits from the main one.
        child_ = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_CHILD), window_, dialogProc, 0);
        if (child_) SetWindowPos(child_, nullptr, 160, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetWindowTextA(control(IDC_COMBO), "IDS_OK");
        SetWindowTextA(control(IDC_LIST), "IDS_OK");
    }
    ~TestDialog() {
        // Destroying the main window destroys its child windows too, so child_ needs no call of
        // its own.
        if (window_) DestroyWindow(window_);
    }
    // A copy would destroy the same window a second time.
    TestDialog(const TestDialog&) = delete;
    TestDialog& operator=(const TestDialog&) = delete;

    HWND window() const { return window_; }
    HWND child() const { return child_; }
    HWND control(int id) const { return GetDlgItem(window_, id); }
    HWND childControl(int id) const { return GetDlgItem(child_, id); }

private:
    HWND window_ = nullptr;
    HWND child_ = nullptr;
};

BOOL CALLBACK goOn(HWND, LPARAM) { return TRUE; }

class RealDialogTest : public ::testing::Test {
protected:
    RealDialogTest() {
        const auto path = dir.file("dialog.hsh");
        dialogTexts().writeTo(path);
        set = initStringSet(path.c_str());
    }
    ~RealDialogTest() override {
        // The installed services are global. Removing them here keeps a table installed by one
        // test from reaching the next one.
        setWindowServices(nullptr);
        freeStringSet(set);
    }
    void SetUp() override {
        registerTestClasses();
        // The counts are global as well and would add up from test to test.
        textsSent.clear();
    }

    TempDir dir;
    StringSet* set = nullptr;
};

struct ControlCase {
    int id;
    bool inChild;
    const char* before;
    const char* after;
};

// The whole window text is the key, so "Press IDS_OK" stays as it is although it contains one.
// Rows that keep "IDS_OK" are windows the translation must pass over, since that key is in the
// table. IDS_NEXT has the text "IDS_OK", which shows that a result is not looked up again in the
// same call.
const ControlCase kControls[] = {
    {IDC_OK, false, "IDS_OK", "OK"},
    {IDC_CANCEL, false, "IDS_CANCEL", "Cancel"},
    {IDC_LABEL, false, "IDS_LABEL", "Name:"},
    {IDC_SPACED, false, "Press IDS_OK", "Press IDS_OK"},
    {IDC_EMPTY, false, "", ""},
    {IDC_EDIT, false, "IDS_OK", "IDS_OK"},
    {IDC_COMBO, false, "IDS_OK", "IDS_OK"},
    {IDC_LIST, false, "IDS_OK", "IDS_OK"},
    {IDC_BOX, false, "IDS_OK", "IDS_OK"},
    {IDC_RICHEDIT, false, "IDS_OK", "OK"},
    {IDC_COMBOEX, false, "IDS_CANCEL", "Cancel"},
    {IDC_EMPTY_COUNTED, false, "", ""},
    {IDC_SPACED_COUNTED, false, "Press IDS_OK", "Press IDS_OK"},
    {IDC_NEXT, false, "IDS_NEXT", "IDS_OK"},
    {IDC_CHILD_OK, true, "IDS_OK", "OK"},
    {IDC_CHILD_LABEL, true, "IDS_LABEL", "Name:"},
    {IDC_CHILD_EDIT, true, "IDS_CANCEL", "IDS_CANCEL"},
};

TEST_F(RealDialogTest, TranslatesEveryWindowButEditingControls) {
    TestDialog dialog;
    ASSERT_NE(dialog.window(), nullptr) << "error " << GetLastError();
    ASSERT_NE(dialog.child(), nullptr) << "error " << GetLastError();
    const auto control = [&](const ControlCase& c) {
        return c.inChild ? dialog.childControl(c.id) : dialog.control(c.id);
    };
    for (const auto& c : kControls) ASSERT_EQ(textOf(control(c)), c.before) << "control " << c.id;
    // From here on only texts sent by the translation are counted.
    textsSent.clear();

    // The return value is expected to equal what EnumChildWindows itself gives for the same
    // dialog.
    const int expected = EnumChildWindows(dialog.window(), goOn, 0);
    EXPECT_EQ(translateDlgText(set, dialog.window()), expected);

    EXPECT_EQ(textOf(dialog.window()), "Settings");
    EXPECT_EQ(textOf(dialog.child()), "Details");
    for (const auto& c : kControls) EXPECT_EQ(textOf(control(c)), c.after) << "control " << c.id;
    // The test's own classes show which windows were given a text at all.
    EXPECT_EQ(textsSent[dialog.control(IDC_BOX)], 0);
    EXPECT_EQ(textsSent[dialog.control(IDC_RICHEDIT)], 1);
    EXPECT_EQ(textsSent[dialog.control(IDC_COMBOEX)], 1);
    EXPECT_EQ(textsSent[dialog.control(IDC_EMPTY_COUNTED)], 0);
    EXPECT_EQ(textsSent[dialog.control(IDC_SPACED_COUNTED)], 1) << "set again, unchanged";
}

TEST_F(RealDialogTest, NullSetMeansTheDefaultAndASecondCallLooksUpAgain) {
    TestDialog dialog;
    ASSERT_NE(dialog.window(), nullptr);
    translateDlgText(nullptr, dialog.window());
    EXPECT_EQ(textOf(dialog.control(IDC_OK)), "OK");
    EXPECT_EQ(textOf(dialog.control(IDC_NEXT)), "IDS_OK");
    // The first call left "IDS_OK" in IDC_NEXT, which is itself a key, so the second call turns it
    // into "OK". Texts that are no keys, such as "Settings", stay.
    translateDlgText(nullptr, dialog.window());
    EXPECT_EQ(textOf(dialog.control(IDC_OK)), "OK");
    EXPECT_EQ(textOf(dialog.control(IDC_NEXT)), "OK");
    EXPECT_EQ(textOf(dialog.window()), "Settings");
}

// Windows enumerates the top-level windows for a null parent (Wine refuses it): a null dialog
// must not reach them.
TEST_F(RealDialogTest, NullDialogLeavesTopLevelWindowsAlone) {
    // The class is one whose windows do get translated inside a dialog, and the text is a known
    // key. If the call reached this window, both the text and the count would show it.
    HWND topLevel = CreateWindowExA(0, "RichEdit", "IDS_OK", WS_POPUP, 0, 0, 50, 20, nullptr,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(topLevel, nullptr);
    textsSent.clear();
    EXPECT_EQ(translateDlgText(set, nullptr), 0);
    EXPECT_EQ(textOf(topLevel), "IDS_OK");
    EXPECT_EQ(textsSent[topLevel], 0);
    DestroyWindow(topLevel);
}

TEST_F(RealDialogTest, DestroyedDialogIsLeftAlone) {
    HWND gone = nullptr;
    {
        TestDialog dialog;
        gone = dialog.window();
    }
    // Makes sure the handle is really dead before it is passed on.
    ASSERT_FALSE(IsWindow(gone));
    EXPECT_EQ(translateDlgText(set, gone), 0);
}

TEST_F(RealDialogTest, LongTextsAndClassNames) {
    TestDialog dialog;
    ASSERT_NE(dialog.window(), nullptr);
    // A record stores its key length in 16 bits, so no key can be longer than 65535 bytes, and
    // this text must come through unchanged and uncut.
    const std::string longerThanAnyKey(70000, 'A');
    SetWindowTextA(dialog.control(IDC_LABEL), longerThanAnyKey.c_str());
    SetWindowTextA(dialog.control(IDC_SPACED), kLongKey.c_str());
    HWND panel = CreateWindowExA(0, kLongClassName.c_str(), "IDS_OK", WS_CHILD, 0, 0, 10, 10,
                                 dialog.window(), nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(panel, nullptr);

    translateDlgText(set, dialog.window());
    // The extra byte is for the NUL that GetWindowTextA writes. Its return value leaves the NUL
    // out, so the resize trims the string to the text alone.
    std::string label(longerThanAnyKey.size() + 1, '\0');
    label.resize(std::size_t(GetWindowTextA(dialog.control(IDC_LABEL), label.data(), int(label.size()))));
    EXPECT_EQ(label, longerThanAnyKey);
    EXPECT_EQ(textOf(dialog.control(IDC_SPACED)), "Long");
    EXPECT_EQ(textOf(panel), "OK");
}

// An installed table stands in for user32 entirely; without one (NULL, or a table with a
// null member), user32 is used again.
TEST_F(RealDialogTest, InstalledTableReplacesUser32UntilRemoved) {
    WindowTree tree;  // knows no real window
    const WindowServices fake = WindowTree::services();
    WindowServices partial = fake;
    // One null member is enough to make the whole table count as not installed.
    partial.setWindowText = nullptr;
    const struct {
        const WindowServices* installed;
        bool viaUser32;
    } cases[] = {{&fake, false}, {nullptr, true}, {&fake, false}, {&partial, true}};
    // The fake comes before each case that should use user32, so those cases prove a switch back
    // and not just the starting state. Each round needs a new dialog, because a translated one no
    // longer holds its keys.
    for (const auto& c : cases) {
        TestDialog dialog;
        ASSERT_NE(dialog.window(), nullptr);
        setWindowServices(c.installed);
        translateDlgText(set, dialog.window());
        // The fake knows none of these windows, so the keys stay in place while it is installed.
        EXPECT_EQ(textOf(dialog.control(IDC_OK)), c.viaUser32 ? "OK" : "IDS_OK");
        EXPECT_EQ(textOf(dialog.window()), c.viaUser32 ? "Settings" : "IDS_TITLE");
    }
}

}  // namespace
