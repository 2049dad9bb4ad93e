// Files that are not regular files (a FIFO, a directory) are refused at once by every
// reader, instead of being read forever, and never replaced by a table.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <string>

#include "hshtab.h"
#include "support/test_files.h"

namespace {

using hshtab::testing::readFile;
using hshtab::testing::TempDir;
using hshtab::testing::writeFile;

// A FIFO that nothing ever writes to: opening it for reading would wait for a writer.
class SpecialFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0); }

    TempDir dir;
    const std::string fifo = dir.file("pipe.txt");
    const std::string table = dir.file("t.hsh");
};

TEST_F(SpecialFiles, CreateHashRefusesAFifoAsSourceAndKeepsTheTable) {
    writeFile(table, hshtab::testing::toBytes("old table"));
    EXPECT_EQ(createHash(fifo.c_str(), table.c_str()), 0);
    EXPECT_EQ(readFile(table), hshtab::testing::toBytes("old table"));
    EXPECT_EQ(createHash(dir.path().string().c_str(), table.c_str()), 0) << "a directory";
}

// A table built to a FIFO (or /dev/null, or a link to one) would put a plain file in its place.
TEST_F(SpecialFiles, CreateHashNeverReplacesAFifoOrALinkToOne) {
    const std::string source = dir.file("s.txt");
    writeFile(source, hshtab::testing::toBytes("$$IDS_OK=OK\n"));
    const std::string link = dir.file("link.hsh");
    ASSERT_EQ(::symlink(fifo.c_str(), link.c_str()), 0);
    for (const std::string& target : {fifo, link}) {
        EXPECT_EQ(createHash(source.c_str(), target.c_str()), 0) << target;
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << target;
    }
    struct stat linkInfo {};
    ASSERT_EQ(::lstat(link.c_str(), &linkInfo), 0);
    EXPECT_TRUE(S_ISLNK(linkInfo.st_mode));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3) << "no temporary file left";
}

// lang/de.hsh as a link to a shared table (or /dev/stdout to a file): the table it leads to
// is replaced, and the link stays a link.
TEST_F(SpecialFiles, CreateHashThroughALinkReplacesTheFileItLeadsTo) {
    const std::string source = dir.file("s.txt");
    writeFile(source, hshtab::testing::toBytes("$$IDS_OK=OK\n"));
    const std::string link = dir.file("link.hsh");
    writeFile(table, hshtab::testing::toBytes("old table"));
    ASSERT_EQ(::symlink("t.hsh", link.c_str()), 0);
    EXPECT_EQ(createHash(source.c_str(), link.c_str()), 1);
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    StringSet* set = initStringSet(table.c_str());
    EXPECT_STREQ(getString(set, "IDS_OK"), "OK");
    freeStringSet(set);
}

TEST_F(SpecialFiles, InitStringSetRefusesAFifoAndTriesTheFallbackName) {
    StringSet* set = initStringSet(fifo.c_str());
    EXPECT_STREQ(getString(set, "IDS_OK"), "IDS_OK");
    freeStringSet(set);
}

}  // namespace
