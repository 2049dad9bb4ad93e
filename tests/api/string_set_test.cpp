// Opening, searching and releasing string sets through the exported interface.
#include <gtest/gtest.h>

#include <string>

#include "hshtab.h"
#include "support/table_writer.h"

namespace {

using hshtab::testing::Bytes;
using hshtab::testing::TableWriter;
using hshtab::testing::TempDir;
using hshtab::testing::writeFile;

// Frees a set at the end of a test, whatever it asserted.
struct SetCloser {
    // May be null: freeStringSet accepts it, so a test that frees the set early stores nullptr
    // here to keep the destructor from freeing it twice.
    StringSet* set;
    ~SetCloser() { freeStringSet(set); }
};

class StringSetTest : public ::testing::Test {
protected:
    // The returned string lives to the end of the caller's full expression, so its c_str() can go
    // straight into initStringSet.
    std::string writeTable(const std::string& name, const TableWriter& table) const {
        const auto path = dir.file(name);
        table.writeTo(path);
        return path;
    }

    // Destroyed after the locals of a test body, so the sets opened there are freed first.
    TempDir dir;
};

TableWriter english() {
    return TableWriter().add("IDS_OK", "OK").add("IDS_CANCEL", "Cancel").add("IDS_TITLE", "Title");
}

TEST_F(StringSetTest, LooksUpStoredTextsInsideTheSet) {
    SetCloser closer{initStringSet(writeTable("strings.hsh", english()).c_str())};
    ASSERT_NE(closer.set, nullptr);
    EXPECT_STREQ(getString(closer.set, "IDS_OK"), "OK");
    EXPECT_STREQ(getString(closer.set, "IDS_TITLE"), "Title");
    const char* key = "IDS_MISSING";
    // EXPECT_EQ on char pointers compares addresses: a miss must return the caller's own pointer,
    // and a copy with equal text would fail.
    EXPECT_EQ(getString(closer.set, key), key);
}

TEST_F(StringSetTest, ReturnsTheCallersKeyForKeysThatCannotBeStored) {
    SetCloser closer{initStringSet(writeTable("strings.hsh", english()).c_str())};
    // Empty, one character, a blank, bytes outside ASCII, then near misses of the stored IDS_OK:
    // its prefix, an extension of it and another case.
    for (const char* key : {"", "I", "IDS OK", "IDS_\xc3\xa9", "IDS_O", "IDS_OKAY", "ids_ok"})
        EXPECT_EQ(getString(closer.set, key), key) << key;
    EXPECT_EQ(getString(closer.set, nullptr), nullptr);
}

struct FallbackCase {
    const char* asked;     // relative to the scratch folder
    const char* existing;  // the only table there
};

// The fallback replaces what follows the last "." of the whole path by "hsh".
TEST_F(StringSetTest, OpensTheFallbackName) {
    // "strings" has no dot, so ".hsh" is appended, which holds only while the scratch folder's own
    // path has no dot either. In "texts.old/strings" the last dot is in the folder name, so
    // "old/strings" is what gets replaced, giving "texts.hsh".
    const FallbackCase cases[] = {
        {"strings.cz", "strings.hsh"},
        {"strings", "strings.hsh"},
        {"texts.old/strings", "texts.hsh"},
        {"texts.old\\strings", "texts.hsh"},
        {"sub/strings.en.txt", "sub/strings.en.hsh"},
    };
    // Only "sub" must exist, for the last table to be written; "texts.old" is never created.
    std::filesystem::create_directories(dir.path() / "sub");
    for (const auto& c : cases) {
        const auto table = writeTable(c.existing, english());
        {
            SetCloser closer{initStringSet(dir.file(c.asked).c_str())};
            EXPECT_STREQ(getString(closer.set, "IDS_OK"), "OK") << c.asked;
        }
        // Leaves one table per case, so a wrong fallback name cannot succeed by finding an earlier
        // case's file. The inner block has freed the set by now.
        std::filesystem::remove(table);
    }
}

TEST_F(StringSetTest, FallbackCountsADotThatNamesADirectory) {
    // "<dir>/./strings" has no file; its fallback is "<dir>/.hsh".
    writeTable(".hsh", english());
    SetCloser closer{initStringSet((dir.file(".") + "/strings").c_str())};
    EXPECT_STREQ(getString(closer.set, "IDS_OK"), "OK");
}

TEST_F(StringSetTest, MissingFileGivesAnUnloadedDefaultSet) {
    SetCloser first{initStringSet(writeTable("first.hsh", english()).c_str())};
    // Opened after a loaded set on purpose: had the failed open left the default alone, the null
    // lookup below would still find "OK".
    SetCloser missing{initStringSet(dir.file("x.hsh").c_str())};
    ASSERT_NE(missing.set, nullptr);
    const char* key = "IDS_OK";
    EXPECT_EQ(getString(missing.set, key), key);
    EXPECT_EQ(getString(nullptr, key), key) << "the unloaded set is the default now";
    EXPECT_STREQ(getString(first.set, key), "OK");
}

TEST_F(StringSetTest, UnusableFilesGiveUnloadedSets) {
    Bytes foreign = english().bytes();
    // One flipped bit keeps the length unchanged, so this table must be refused for its content,
    // unlike the truncated one.
    foreign[5] ^= 1;
    Bytes truncated = english().bytes();
    truncated.resize(truncated.size() - 3);
    const Bytes cases[] = {Bytes{}, foreign, truncated, Bytes(975, 0)};
    for (const auto& bytes : cases) {
        // The name already ends in "hsh", so the fallback leads to the same bad file and cannot
        // rescue the open.
        const auto path = dir.file("bad.hsh");
        writeFile(path, bytes);
        SetCloser closer{initStringSet(path.c_str())};
        ASSERT_NE(closer.set, nullptr);
        const char* key = "IDS_OK";
        EXPECT_EQ(getString(closer.set, key), key);
        EXPECT_EQ(getString(nullptr, key), key);
    }
}

TEST_F(StringSetTest, DirectoryIsNotATable) {
    std::filesystem::create_directories(dir.path() / "folder.hsh");
    SetCloser closer{initStringSet(dir.file("folder.hsh").c_str())};
    const char* key = "IDS_OK";
    EXPECT_EQ(getString(closer.set, key), key);
}

TEST_F(StringSetTest, DefaultSetIsTheLatestOpened) {
    SetCloser first{initStringSet(writeTable("a.hsh", TableWriter().add("IDS_OK", "first")).c_str())};
    EXPECT_STREQ(getString(nullptr, "IDS_OK"), "first");
    SetCloser second{initStringSet(writeTable("b.hsh", TableWriter().add("IDS_OK", "second")).c_str())};
    EXPECT_STREQ(getString(nullptr, "IDS_OK"), "second");
    EXPECT_STREQ(getString(first.set, "IDS_OK"), "first");
}

TEST_F(StringSetTest, FreeingTheDefaultClearsIt) {
    SetCloser first{initStringSet(writeTable("a.hsh", english()).c_str())};
    // Held as a plain pointer because the test frees it midway; a SetCloser would free it again.
    StringSet* second = initStringSet(writeTable("b.hsh", english()).c_str());
    freeStringSet(second);
    const char* key = "IDS_OK";
    // The default does not go back to the earlier set, although that one is still open.
    EXPECT_EQ(getString(nullptr, key), key) << "no default after freeing it";
    EXPECT_STREQ(getString(first.set, key), "OK");
    freeStringSet(nullptr);
}

TEST_F(StringSetTest, NullPathGivesAnUnloadedDefault) {
    SetCloser loaded{initStringSet(writeTable("a.hsh", english()).c_str())};
    SetCloser unloaded{initStringSet(nullptr)};
    ASSERT_NE(unloaded.set, nullptr);
    const char* key = "IDS_OK";
    EXPECT_EQ(getString(nullptr, key), key);
}

// Kept for callers of the old interface: whatever it is given, no set and no default changes.
TEST_F(StringSetTest, SetStringChangesNoSet) {
    SetCloser loaded{initStringSet(writeTable("a.hsh", english()).c_str())};
    // Only the first pair spells out its type; the list's element type is deduced from it and the
    // other braces convert to it.
    for (const auto& [a, b] : {std::pair<int32_t, int32_t>{0, 0}, {1, 2}, {-1, 0x7fffffff}, {0x7fffffff, -1}})
        EXPECT_EQ(setString(a, b), 0);
    EXPECT_STREQ(getString(loaded.set, "IDS_CANCEL"), "Cancel");
    EXPECT_STREQ(getString(nullptr, "IDS_CANCEL"), "Cancel");
}

TEST_F(StringSetTest, ReopensTheSameTableAsIndependentSets) {
    const auto path = writeTable("strings.hsh", english());
    SetCloser first{initStringSet(path.c_str())};
    SetCloser second{initStringSet(path.c_str())};
    freeStringSet(first.set);
    first.set = nullptr;
    // The second set must still answer after the first is freed, so its texts cannot depend on the
    // first one's storage.
    EXPECT_STREQ(getString(second.set, "IDS_CANCEL"), "Cancel");
}

}  // namespace
