// Translating dialogs through an installed window-services table (an in-memory window tree),
// on every platform.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "hshtab.h"
#include "support/dialog_texts.h"
#include "support/table_writer.h"
#include "support/window_tree.h"

namespace {

using hshtab::testing::TableWriter;
using hshtab::testing::TempDir;
using hshtab::testing::WindowTree;

using hshtab::testing::dialogTexts;
const std::string& kLongKey = hshtab::testing::kLongDialogKey;

// One window of a test dialog: where it sits, what it holds, and what translation leaves.
struct WindowCase {
    int parent;  // the row of its parent; -1 for the dialog itself
    std::string className;
    std::string text;
    std::string translated;
    int textsSet;
};

// Rows are in depth-first order, which the order check relies on. Inserting a row shifts the
// parent numbers 8 and 16 and the indexes that tests use directly, and the IDS_NEXT row must stay
// last. "Box" is skipped but "RichEdit" is not: containing the name of an editing control is not
// enough to be left alone.
const std::vector<WindowCase> kDialog = {
    {-1, "#32770", "IDS_TITLE", "Settings", 1},
    {0, "Button", "IDS_OK", "OK", 1},
    {0, "Button", "IDS_CANCEL", "Cancel", 1},
    {0, "Static", "IDS_LABEL", "Name:", 1},
    {0, "Static", "Press IDS_OK", "Press IDS_OK", 1},  // never a key, but set again
    {0, "Static", "", "", 0},
    {0, "Button", "Not_a_key", "Not_a_key", 1},
    {0, "Edit", "IDS_OK", "IDS_OK", 0},
    {0, "ComboBox", "IDS_OK", "IDS_OK", 0},
    {8, "Edit", "IDS_CANCEL", "IDS_CANCEL", 0},  // the combo box's own edit field
    {0, "ListBox", "IDS_OK", "IDS_OK", 0},
    {0, "Box", "IDS_OK", "IDS_OK", 0},  // the skip test is a substring test
    {0, "Edit|List", "IDS_OK", "IDS_OK", 0},
    {0, "RichEdit", "IDS_OK", "OK", 1},
    {0, "ComboBoxEx32", "IDS_CANCEL", "Cancel", 1},
    {0, "edit", "IDS_OK", "OK", 1},  // case counts
    {0, "#32770", "IDS_CHILD", "Details", 1},  // a child dialog and its controls
    {16, "Button", "IDS_OK", "OK", 1},
    {16, "Static", "IDS_LABEL", "Name:", 1},
    {16, "Edit", "IDS_CANCEL", "IDS_CANCEL", 0},
    {0, "Button", "IDS_NEXT", "IDS_OK", 1},
};

class DialogTextTest : public ::testing::Test {
protected:
    // initStringSet also makes this set the process-wide default. The local services table may go
    // out of scope because installing it stores a copy.
    DialogTextTest() {
        const auto path = dir.file("dialog.hsh");
        dialogTexts().writeTo(path);
        set = initStringSet(path.c_str());
        const WindowServices services = WindowTree::services();
        setWindowServices(&services);
    }
    // The installed table is process-wide, so it is removed here to keep it from reaching whatever
    // runs next.
    ~DialogTextTest() override {
        setWindowServices(nullptr);
        freeStringSet(set);
    }

    // Builds `rows` into the tree; the handles come back in row order.
    std::vector<void*> build(const std::vector<WindowCase>& rows) {
        // Each parent is looked up among the handles already made, hence the rule that parents
        // come first.
        std::vector<void*> handles;
        for (const auto& row : rows)
            handles.push_back(tree.add(row.parent < 0 ? nullptr : handles[std::size_t(row.parent)],
                                       row.className, row.text));
        return handles;
    }

    std::vector<std::string> texts(const std::vector<void*>& handles) {
        std::vector<std::string> out;
        for (void* h : handles) out.push_back(tree.at(h).text);
        return out;
    }

    TempDir dir;
    WindowTree tree;
    StringSet* set = nullptr;
};

TEST_F(DialogTextTest, TranslatesEveryWindowButEditingControls) {
    const auto windows = build(kDialog);
    EXPECT_EQ(translateDlgText(set, windows[0]), 1);
    // Collects the handles of rows that get written, in row order, to compare with the order in
    // which the tree recorded its writes.
    std::vector<void*> expectedOrder;
    for (std::size_t i = 0; i < kDialog.size(); ++i) {
        const auto& window = tree.at(windows[i]);
        EXPECT_EQ(window.text, kDialog[i].translated) << "row " << i << ", " << kDialog[i].className;
        EXPECT_EQ(window.textsSet, kDialog[i].textsSet) << "row " << i << ", " << kDialog[i].className;
        if (kDialog[i].textsSet) expectedOrder.push_back(windows[i]);
    }
    EXPECT_EQ(tree.textsSet(), expectedOrder) << "the dialog first, then its descendants in order";
}

TEST_F(DialogTextTest, ReturnsTheEnumerationsResult) {
    const auto windows = build(kDialog);
    // The dialog itself is translated before its children are enumerated, so its title changes
    // even when the enumeration reports 0.
    tree.setEnumerationResult(0);
    EXPECT_EQ(translateDlgText(set, windows[0]), 0);
    EXPECT_EQ(tree.at(windows[0]).text, "Settings");
    tree.setEnumerationResult(1);
    EXPECT_EQ(translateDlgText(set, windows[0]), 1);
}

TEST_F(DialogTextTest, SecondCallLooksTheTranslatedTextsUpAgain) {
    const auto windows = build(kDialog);
    translateDlgText(set, windows[0]);
    // Texts such as "Settings" are not keys and come back unchanged from the second lookup; the
    // skipped controls are skipped again. Only the last row moves on, from IDS_OK to OK.
    const auto once = texts(windows);
    translateDlgText(set, windows[0]);
    auto expected = once;
    expected.back() = "OK";  // IDS_NEXT gave IDS_OK, itself a key
    EXPECT_EQ(texts(windows), expected);
}

TEST_F(DialogTextTest, NullSetMeansTheDefaultAndAnUnloadedSetKeepsEveryText) {
    const auto windows = build(kDialog);
    // Opening fails, yet the result is a valid set and becomes the default, until the next line
    // replaces it.
    StringSet* unloaded = initStringSet(dir.file("missing.hsh").c_str());
    StringSet* loaded = initStringSet(dir.file("dialog.hsh").c_str());  // the default again
    // A set that is passed explicitly is used even when it is not loaded; the default does not
    // step in. Each lookup fails and gives the key back, so the texts stay equal while the write
    // counts match a normal run.
    translateDlgText(unloaded, windows[0]);
    for (std::size_t i = 0; i < kDialog.size(); ++i) {
        EXPECT_EQ(tree.at(windows[i]).text, kDialog[i].text) << "row " << i;
        EXPECT_EQ(tree.at(windows[i]).textsSet, kDialog[i].textsSet) << "row " << i;
    }
    // Null now resolves to `loaded`, the set opened last.
    translateDlgText(nullptr, windows[0]);
    for (std::size_t i = 0; i < kDialog.size(); ++i)
        EXPECT_EQ(tree.at(windows[i]).text, kDialog[i].translated) << "row " << i;
    freeStringSet(loaded);
    freeStringSet(unloaded);
}

TEST_F(DialogTextTest, NullDialogTouchesNoWindow) {
    build(kDialog);
    EXPECT_EQ(translateDlgText(set, nullptr), 0);
    // A null dialog returns before the window operations are even fetched, so the tree must have
    // seen no call.
    EXPECT_EQ(tree.calls(), 0);
}

TEST_F(DialogTextTest, DestroyedWindowsAreLeftAlone) {
    const auto windows = build(kDialog);
    tree.at(windows[16]).destroyed = true;  // the child dialog: its controls are out of reach
    translateDlgText(set, windows[0]);
    EXPECT_EQ(tree.at(windows[16]).text, "IDS_CHILD");
    EXPECT_EQ(tree.at(windows[17]).text, "IDS_OK");

    tree.at(windows[0]).destroyed = true;
    // The first translation has already recorded writes, so the check compares against this count
    // and not against zero.
    const auto before = tree.textsSet().size();
    EXPECT_EQ(translateDlgText(set, windows[0]), 0);
    EXPECT_EQ(tree.textsSet().size(), before);
}

TEST_F(DialogTextTest, LongTextsAndClassNames) {
    // No stored key can be this long, so the lookup gives the text back. It must return whole,
    // which shows that the read buffer follows the text's length.
    const std::string longerThanAnyKey(70000, 'A');
    // Class names are read into 100 bytes, so the last two are cut to 99 characters. "Edit"
    // followed by 95 of its x's is still not "Edit", and the window is translated.
    const auto windows = build({
        {-1, "#32770", "IDS_TITLE", "Settings", 1},
        {0, "Static", longerThanAnyKey, longerThanAnyKey, 1},
        {0, "Static", kLongKey, "Long", 1},
        {0, std::string(150, 'C'), "IDS_OK", "OK", 1},
        {0, "Edit" + std::string(120, 'x'), "IDS_OK", "OK", 1},
    });
    translateDlgText(set, windows[0]);
    EXPECT_EQ(tree.at(windows[1]).text, longerThanAnyKey);
    EXPECT_EQ(tree.at(windows[1]).textsSet, 1);
    EXPECT_EQ(tree.at(windows[2]).text, "Long");
    EXPECT_EQ(tree.at(windows[3]).text, "OK");
    EXPECT_EQ(tree.at(windows[4]).text, "OK");
}

// A text may change between measuring it and reading it: what is written back is never a
// text cut short.
TEST_F(DialogTextTest, TextGrowingWhileReadIsNeverCut) {
    // For the first Static, 6 characters are measured and the text then grows to 15. The read
    // fills the buffer, a new measurement gives 15, and the second attempt gets it all. A cut read
    // would have yielded IDS_OK and wrongly written "OK".
    const auto windows = build({
        {-1, "#32770", "IDS_TITLE", "Settings", 1},
        {0, "Static", "IDS_OK", "IDS_OK and more", 1},
        {0, "Static", "IDS_OK", "IDS_OK again...", 0},
    });
    auto& grownOnce = tree.at(windows[1]);
    grownOnce.growth = " and more";
    grownOnce.growths = 1;
    auto& growing = tree.at(windows[2]);
    growing.growth = " again";
    // Far more growths than the three read attempts, so the reader gives up with an empty text and
    // nothing is written.
    growing.growths = 1000;
    translateDlgText(set, windows[0]);
    EXPECT_EQ(grownOnce.text, "IDS_OK and more");
    EXPECT_EQ(grownOnce.textsSet, 1);
    EXPECT_EQ(growing.textsSet, 0) << "a text that never stops growing is left as it is";
}

TEST_F(DialogTextTest, InstalledTableIsCopied) {
    const auto windows = build(kDialog);
    WindowServices services = WindowTree::services();
    setWindowServices(&services);
    // Clearing the caller's table after installing it would leave only null operations if the
    // library had kept the pointer.
    services = WindowServices{};
    EXPECT_EQ(translateDlgText(set, windows[0]), 1);
    EXPECT_EQ(tree.at(windows[1]).text, "OK");
}

// At namespace scope because the lambda that reads it must capture nothing to convert to a plain
// function pointer.
void* throwsForWindow = nullptr;

// A host's operations may throw; no exception leaves the library, and only the window whose
// treatment failed keeps its text.
TEST_F(DialogTextTest, HostOperationsThatThrowStayInside) {
    const auto windows = build(kDialog);
    WindowServices services = WindowTree::services();
    services.getClassName = [](void* window, char* buffer, int capacity) {
        if (window == throwsForWindow) throw std::runtime_error("host failure");
        return WindowTree::services().getClassName(window, buffer, capacity);
    };
    // The exception is caught in the step for this one window, which still asks the enumeration to
    // go on, so the next button is translated.
    throwsForWindow = windows[1];
    setWindowServices(&services);
    EXPECT_EQ(translateDlgText(set, windows[0]), 1);
    EXPECT_EQ(tree.at(windows[1]).text, "IDS_OK");
    EXPECT_EQ(tree.at(windows[2]).text, "Cancel");

    // The return type is spelled out because a body that only throws would be deduced as void.
    // With the enumeration itself throwing, translateDlgText returns 0.
    services.enumChildWindows = [](void*, int (*)(void*, void*), void*) -> int {
        throw std::runtime_error("host failure");
    };
    // Installing again is needed, since the change above touched only the local table and not the
    // library's copy.
    setWindowServices(&services);
    EXPECT_EQ(translateDlgText(set, windows[0]), 0);
    throwsForWindow = nullptr;
}

// Without an installed table only the platform's own windows remain (none on POSIX), which
// know nothing of the tree's handles.
TEST_F(DialogTextTest, TableWithANullMemberCountsAsNone) {
    const auto windows = build(kDialog);
    const WindowServices full = WindowTree::services();
    // One round for each of the five operations the completeness check requires; a new required
    // member needs its own case here.
    for (int member = 0; member < 5; ++member) {
        WindowServices partial = full;
        switch (member) {
            case 0: partial.getClassName = nullptr; break;
            case 1: partial.getWindowTextLength = nullptr; break;
            case 2: partial.getWindowText = nullptr; break;
            case 3: partial.setWindowText = nullptr; break;
            case 4: partial.enumChildWindows = nullptr; break;
        }
        setWindowServices(&partial);
        EXPECT_EQ(translateDlgText(set, windows[0]), 0) << "member " << member;
        EXPECT_EQ(tree.calls(), 0) << "member " << member;
    }
    // The last partial table left none installed, so a full one goes in first to give the null
    // call something to remove.
    setWindowServices(&full);
    setWindowServices(nullptr);
    EXPECT_EQ(translateDlgText(set, windows[0]), 0);
    EXPECT_EQ(tree.calls(), 0);
    // Shows that the zeros above came from the missing table and not from the tree or the set.
    setWindowServices(&full);
    EXPECT_EQ(translateDlgText(set, windows[0]), 1);
}

}  // namespace
