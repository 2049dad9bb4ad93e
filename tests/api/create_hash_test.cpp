// Building tables from sources through the exported createHash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hshtab.h"
#include "support/table_writer.h"

namespace {

using namespace std::string_literals;
using hshtab::testing::Bytes;
using hshtab::testing::readFile;
using hshtab::testing::TableWriter;
using hshtab::testing::TempDir;
using hshtab::testing::writeFile;

using Entries = std::vector<std::pair<std::string, std::string>>;

// Adds entries in the order given and keeps duplicates, so the expected bytes come from the tests'
// own writer and not from createHash.
TableWriter tableOf(const Entries& entries) {
    TableWriter table;
    for (const auto& [key, value] : entries) table.add(key, value);
    return table;
}

class CreateHashTest : public ::testing::Test {
protected:
    // Builds `source` into a fresh table and returns its bytes.
    Bytes build(const std::string& source) {
        // The previous table is removed so that the bytes returned can only come from this build.
        // The result is checked with EXPECT because ASSERT needs a function returning void.
        writeFile(sourcePath, source);
        std::filesystem::remove(tablePath);
        EXPECT_EQ(createHash(sourcePath.c_str(), tablePath.c_str()), 1);
        return readFile(tablePath);
    }

    // The names in the scratch folder, to see that no temporary file stays behind.
    std::set<std::string> names() const {
        // The sorted set makes comparisons independent of the order in which directory_iterator
        // visits entries. Only the top level is listed.
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            found.insert(entry.path().filename().string());
        return found;
    }

    // Must stay ahead of the two paths: members are initialised in declaration order, and both
    // initialisers call dir.file.
    TempDir dir;
    std::string sourcePath = dir.file("strings.txt");
    std::string tablePath = dir.file("strings.hsh");
};

// An empty `stored` still expects a successful build, whose result is the table without entries.
struct SourceCase {
    std::string source;
    Entries stored;  // in source order
};

TEST_F(CreateHashTest, BuildsTheTableItsSourceDescribes) {
    // The longest value that is stored. The case using it gives CD one character more, 65536, and
    // that entry is dropped, as is the one whose key has 65536 characters.
    const std::string longest(65535, 'v');
    // The rules these cases pin down: a "$$" starts a new entry even in the middle of a line;
    // one-character keys are dropped; line ends at the tail of a value go, but spaces stop that
    // trimming, so "x  \n   \n" keeps "x  \n   "; a NUL ends the source; a repeated key is stored
    // twice.
    const SourceCase cases[] = {
        {"", {}},
        {"no entry here\r\n", {}},
        {"$$AB=1$$CD=2", {{"AB", "1"}, {"CD", "2"}}},
        {"$$AB=1$$CD=2\r\n", {{"AB", "1"}, {"CD", "2"}}},
        {"$$A=1\r\n$$AB=2\r\n", {{"AB", "2"}}},
        {"$$KEY=\r\n$$IDS_X=x", {{"KEY", ""}, {"IDS_X", "x"}}},
        {"$$IDS_TEXT=first\r\nsecond\r\n\r\n$$IDS_END=end\r\n",
         {{"IDS_TEXT", "first\r\nsecond"}, {"IDS_END", "end"}}},
        {"$$AB=x  \n   \n$$CD=y", {{"AB", "x  \n   "}, {"CD", "y"}}},
        {"$$AB\r\n$$CD=1", {{"CD", "1"}}},
        {"$$A B=1\n$$\xc3\xa9t\xc3\xa9=2\n$$OK=3", {{"OK", "3"}}},
        {"$$AB=1\r\n\0$$CD=2\r\n"s, {{"AB", "1"}}},
        {"$\0$\0A\0B\0=\0x\0"s, {}},
        {"$$IDS_A=first\n$$IDS_A=second\n", {{"IDS_A", "first"}, {"IDS_A", "second"}}},
        {"$$IDS_OK=1\n$$KO_SDI=2\n$$SDI_OK=3\n", {{"IDS_OK", "1"}, {"KO_SDI", "2"}, {"SDI_OK", "3"}}},
        {"$$AB=" + longest + "\n$$CD=" + longest + "v\n$$" + std::string(65536, 'K') + "=x\n",
         {{"AB", longest}}},
        {"$$" + std::string(1 << 22, 'x'), {}},  // one huge line without "="
        {"$$AB=" + std::string(1 << 22, 'x') + "\n$$CD=1", {{"CD", "1"}}},
    };
    // Only the first 60 characters of a source go into the failure message, since some cases are
    // over 4 MiB long.
    for (const auto& c : cases)
        EXPECT_EQ(build(c.source), tableOf(c.stored).bytes()) << c.source.substr(0, 60);
}

TEST_F(CreateHashTest, EmptyValueMakesARecordOfKeyLengthPlusSix) {
    const auto bytes = build("$$KEY=\r\n");
    // The three letters of KEY plus six give a record of 9 bytes after the first 976. The size is
    // asserted first because the lines below index into that record.
    ASSERT_EQ(bytes.size(), 976u + 9u);
    EXPECT_EQ(bytes[976 + 6], 0) << "valueLength low byte";
    EXPECT_EQ(bytes[976 + 7], 0) << "valueLength high byte";
}

TEST_F(CreateHashTest, BuiltTablesAnswerLookups) {
    // KO_SDI is IDS_OK spelled backwards, a pair meant to collide, so the lookup has to tell the
    // keys themselves apart. Both IDS_OK entries are stored, and the lookup answers with the
    // earlier one.
    build("$$IDS_OK=OK\r\n$$IDS_CANCEL=Cancel\r\n$$KO_SDI=collides\r\n$$IDS_OK=later\r\n");
    StringSet* set = initStringSet(tablePath.c_str());
    EXPECT_STREQ(getString(set, "IDS_OK"), "OK");
    EXPECT_STREQ(getString(set, "IDS_CANCEL"), "Cancel");
    EXPECT_STREQ(getString(set, "KO_SDI"), "collides");
    freeStringSet(set);
}

TEST_F(CreateHashTest, MissingSourceGivesAnEmptyTableOnlyWhereNoneStands) {
    const auto missing = dir.file("missing.txt");
    EXPECT_EQ(createHash(missing.c_str(), tablePath.c_str()), 0);
    EXPECT_EQ(readFile(tablePath), TableWriter().bytes());

    // From here on a table exists, and the same failing call must keep it byte for byte. The
    // return value is 0 in both situations, so only the file shows the difference.
    const auto previous = tableOf({{"IDS_OK", "OK"}}).bytes();
    writeFile(tablePath, previous);
    EXPECT_EQ(createHash(missing.c_str(), tablePath.c_str()), 0);
    EXPECT_EQ(readFile(tablePath), previous) << "a mistyped source must not wipe a table";

    // A directory opens or reads differently from a missing file, but must count as an unreadable
    // source all the same.
    std::filesystem::create_directory(dir.path() / "folder");
    EXPECT_EQ(createHash(dir.file("folder").c_str(), tablePath.c_str()), 0);
    EXPECT_EQ(readFile(tablePath), previous);
    EXPECT_EQ(names(), (std::set<std::string>{"folder", "strings.hsh"}));
}

TEST_F(CreateHashTest, UnwritableTableLeavesNothingBehind) {
    writeFile(sourcePath, "$$IDS_OK=OK\n"s);
    // A directory under the table's own name keeps the finished table from being put in place.
    std::filesystem::create_directory(dir.path() / "strings.hsh");
    EXPECT_EQ(createHash(sourcePath.c_str(), tablePath.c_str()), 0) << "a directory stands there";
    EXPECT_TRUE(std::filesystem::is_directory(tablePath));
    // Here the parent folder is missing. The final check on names also shows that the build does
    // not create it.
    const auto nowhere = dir.file("no/such/folder/strings.hsh");
    EXPECT_EQ(createHash(sourcePath.c_str(), nowhere.c_str()), 0);
    EXPECT_EQ(names(), (std::set<std::string>{"strings.hsh", "strings.txt"}));
}

TEST_F(CreateHashTest, NullPathsBuildNothing) {
    writeFile(sourcePath, "$$IDS_OK=OK\n"s);
    EXPECT_EQ(createHash(nullptr, tablePath.c_str()), 0);
    EXPECT_EQ(createHash(sourcePath.c_str(), nullptr), 0);
    EXPECT_EQ(names(), std::set<std::string>{"strings.txt"});
}

// 18 records of 60,008 bytes exceed the 1 MiB of one bucket.
TEST_F(CreateHashTest, OverflowingBucketThrowsInt100AndLeavesTheTable) {
    // Each record takes 2 + 6 + 60,000 bytes. Seventeen make 1,020,136 and still fit in 1,048,576;
    // the eighteenth brings the sum to 1,080,144. All share the key AB and therefore one bucket.
    const auto previous = tableOf({{"IDS_OK", "OK"}}).bytes();
    writeFile(tablePath, previous);
    std::string source;
    for (int i = 0; i < 18; ++i) source += "$$AB=" + std::string(60000, char('a' + i)) + "\n";
    writeFile(sourcePath, source);
    // Stays 0 if createHash returns normally, so a build that fails without throwing is caught by
    // the check for 100.
    int thrown = 0;
    try {
        createHash(sourcePath.c_str(), tablePath.c_str());
    } catch (int code) {
        thrown = code;
    }
    EXPECT_EQ(thrown, 100);
    EXPECT_EQ(readFile(tablePath), previous);
    EXPECT_EQ(names(), (std::set<std::string>{"strings.hsh", "strings.txt"}));
    // Everything was released: the next build runs as usual.
    EXPECT_EQ(build("$$IDS_OK=again\n"), tableOf({{"IDS_OK", "again"}}).bytes());
}

// A host that has the old table open keeps reading it. POSIX replaces the file under it;
// Windows cannot replace an open file, so the build fails and the old table stays.
TEST_F(CreateHashTest, RebuildingATableThatIsOpen) {
    build("$$IDS_OK=old\n");
    StringSet* set = initStringSet(tablePath.c_str());
    writeFile(sourcePath, "$$IDS_OK=new\n"s);
    const int result = createHash(sourcePath.c_str(), tablePath.c_str());
    // Checked before the platforms part ways: whether or not the file was replaced, the open set
    // still answers from the table it opened.
    EXPECT_STREQ(getString(set, "IDS_OK"), "old");
#ifdef _WIN32
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(tablePath), tableOf({{"IDS_OK", "old"}}).bytes());
#else
    EXPECT_EQ(result, 1);
    EXPECT_EQ(readFile(tablePath), tableOf({{"IDS_OK", "new"}}).bytes());
#endif
    EXPECT_EQ(names(), (std::set<std::string>{"strings.hsh", "strings.txt"}));
    freeStringSet(set);
}

}  // namespace
