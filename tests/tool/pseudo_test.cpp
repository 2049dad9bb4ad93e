// `hshtab pseudo BASE OUTPUT`: a pseudo-localized source that builds cleanly and passes the
// review, written complete or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "support/table_writer.h"
#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

// Runs the built command as a child process and judges the pseudo verb by its exit status, its two
// streams and the bytes it leaves on disk. The fixture gives each test its own directory and an
// output path, and this helper turns file bytes into a string that compares with literals. The
// first test also feeds the result back to build and check.
std::string text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

class Pseudo : public ::testing::Test {
protected:
    TempDir dir;
    // Declared after dir because members are initialised in that order and this one calls into
    // dir.
    const std::string output = dir.file("pseudo.txt");
};

TEST_F(Pseudo, TheExampleBuildsCleanlyAndPassesTheReview) {
    const auto run = hshtab({"pseudo", "examples/strings.txt", output});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const auto written = text(readFile(output));
    // One byte stands for one letter, and the & stays before its letter. The padding here is as
    // long as the text: &Apply has six characters, and a space with five tildes makes six.
    EXPECT_NE(written.find("$$IDS_APPLY=[&A\xFE\xFEl\xFD ~~~~~]\n"), std::string::npos) << written;
    EXPECT_NE(written.find("$$IDS_SETTINGS_LANGUAGE=[&L\xE5\xF1g\xFB\xE5g\xE9 ~~~~~~~~]:\n"), std::string::npos);

    const auto build = hshtab({"build", output, dir.file("pseudo.hsh")});
    EXPECT_EQ(build.status, 0);
    EXPECT_EQ(build.err, "") << "builds without a warning";

    const auto check = hshtab({"check", "--against", "examples/strings.txt", output});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, output + ": 11 of 11 translated (100.0 %), 0 untranslated, 0 missing, 0 errors, 1 warning\n");

    const auto again = hshtab({"pseudo", "examples/strings.txt", "-"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, written) << "the same on every run, and on stdout for -";
}

TEST_F(Pseudo, ExpandSetsTheGrowth) {
    writeFile(dir.file("en.txt"), "$$IDS_NAME=Name of the document on the disk\n");
    const auto none = hshtab({"pseudo", "--expand", "0", dir.file("en.txt"), "-"});
    EXPECT_EQ(none.status, 0) << none.err;
    // Cutting at the first $$ leaves out whatever comes before the entry; without any $$, substr
    // would throw. Zero growth drops the padding and its space but keeps the brackets.
    EXPECT_EQ(none.out.substr(none.out.find("$$")), "$$IDS_NAME=[\xD1\xE5m\xE9 \xF6\x83 th\xE9 \xF0\xF6\xE7\xFBm\xE9\xF1t "
                                                    "\xF6\xF1 th\xE9 \xF0\xEE\x9Ak]\n");
    const auto doubled = hshtab({"pseudo", "--expand", "100", dir.file("en.txt"), "-"});
    // The text has 32 characters, so 100 percent adds 32: one space and 31 tildes. The space and
    // the bracket around them pin the exact count.
    EXPECT_NE(doubled.out.find(" " + std::string(31, '~') + "]\n"), std::string::npos) << doubled.out;
}

TEST_F(Pseudo, WritesNothingWhenATextCannotBeWritten) {
    writeFile(output, "old");
    // A table may hold a value with "$$", which no source can.
    const auto table = dir.file("en.hsh");
    // IDS_OK could be written, so this shows that one bad entry holds back the whole output.
    TableWriter().add("IDS_OK", "OK").add("IDS_PRICE", "Price $$5").writeTo(table);
    const auto run = hshtab({"pseudo", table, output});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, table + ": error: key 'IDS_PRICE': the pseudo text holds \"$$\", which starts an entry\n"
                       "hshtab: error: no pseudo-localized source written; " + output + " is left as it was\n");
    EXPECT_EQ(text(readFile(output)), "old");

    const auto missing = hshtab({"pseudo", dir.file("none.txt"), output});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(text(readFile(output)), "old");
    // The two files are en.hsh and pseudo.txt; none.txt was never created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no temporary file left";
}

// The pseudo-localized source must never take the place of the base it is made from.
TEST_F(Pseudo, RefusesToWriteOverItsBase) {
    const auto base = dir.file("en.txt");
    writeFile(base, "$$IDS_OK=OK\n");
    const auto run = hshtab({"pseudo", base, base});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("are the same file"), std::string::npos) << run.err;
    EXPECT_EQ(text(readFile(base)), "$$IDS_OK=OK\n");
}

TEST_F(Pseudo, WrongUsageExitsWith2) {
    writeFile(dir.file("en.txt"), "$$IDS_OK=OK\n");
    // The second case lacks OUTPUT because 40 is taken as the value of --expand. With 100 accepted
    // above and 1001 refused here, the upper limit lies between.
    const std::vector<std::vector<std::string>> cases = {
        {"pseudo", dir.file("en.txt")},
        {"pseudo", "--expand", "40", dir.file("en.txt")},
        {"pseudo", "--expand", "many", dir.file("en.txt"), output},
        {"pseudo", "--expand", "-5", dir.file("en.txt"), output},
        {"pseudo", "--expand", "1001", dir.file("en.txt"), output},
        {"pseudo", "--frobnicate", dir.file("en.txt"), output},
    };
    for (const auto& arguments : cases) {
        EXPECT_EQ(hshtab(arguments).status, 2) << arguments[1];
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

}  // namespace
}  // namespace hshtab::testing
