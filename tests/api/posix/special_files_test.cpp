// Files that are not regular files (a FIFO, a directory) are refused at once by every
// reader, instead of being read forever.
#include <gtest/gtest.h>

#include <sys/stat.h>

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

TEST_F(SpecialFiles, InitStringSetRefusesAFifoAndTriesTheFallbackName) {
    StringSet* set = initStringSet(fifo.c_str());
    EXPECT_STREQ(getString(set, "IDS_OK"), "IDS_OK");
    freeStringSet(set);
}

}  // namespace
