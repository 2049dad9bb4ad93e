// `hshtab check SOURCE`: the build's diagnostics of a source, with nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <utility>

#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

// Runs `check` on sources written to a temporary directory and pins its exit status, its findings
// on stderr and its summary on stdout. Warnings leave the status at 0, while an entry that
// overfills a bucket makes it 1. `write` stores a source and returns its path, which goes to the
// command and also starts the expected messages. The last test reads the bundled examples instead,
// by relative path, so the working directory must lead to them.
class CheckSource : public ::testing::Test {
protected:
    std::string write(const std::string& name, std::string_view text) const {
        writeFile(dir.file(name), text);
        return dir.file(name);
    }
    TempDir dir;
};

TEST_F(CheckSource, NamesEveryEntryNotStoredWithItsLine) {
    using namespace std::string_literals;
    // The `s` suffix keeps the full length: as a plain literal the text would end at the NUL, and
    // the last line could not show that `$$AFTER` is dropped.
    const auto path = write("s.txt",
                            "intro text = ignored\n"
                            "$$IDS_OK=OK\r\n"
                            "$$A=one byte\n"
                            "$$IDS X=space\n"
                            "$$IDS_OK=again\n"
                            "$$NOEQUALS\n"
                            "$$K\xe9Y=high byte\n"
                            "$$LAST=x\0$$AFTER=behind the NUL\n"s);
    const auto run = hshtab({"check", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, path + ":3: warning: entry 'A' not stored: key is shorter than 2 bytes\n" +
                           path + ":4: warning: entry 'IDS X' not stored: key holds a space\n" +
                           path + ":5: warning: duplicate key 'IDS_OK' (first defined at line 2) is never found\n" +
                           path + ":6: warning: entry 'NOEQUALS\\n' not stored: entry has no \"=\" before the next \"$$\" or the end\n" +
                           path + ":7: warning: entry 'K\\xe9Y' not stored: key holds a byte of 0x80 or above\n" +
                           path + ":8: warning: NUL byte ends the source; nothing after it is read\n");
    // The three are both IDS_OK entries and LAST: the duplicate is stored although lookup never
    // reaches it, so it counts here and among the warnings.
    EXPECT_EQ(run.out, path + ": 3 entries to store, 6 warnings\n");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "check writes nothing";
}

TEST_F(CheckSource, SaysWhenASourceLooksLikeUtf16) {
    // The explicit length keeps the NULs: a byte order mark of 2 bytes and 6 characters of 2 bytes
    // make 14. Without it the string would stop after the first `$`.
    const std::string utf16("\xff\xfe$\0$\0I\0D\0=\0x\0", 14);
    const auto path = write("wide.txt", utf16);
    const auto run = hshtab({"check", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, path + ":1: warning: source looks like UTF-16; sources are 8-bit text\n");
    EXPECT_EQ(run.out, path + ": 0 entries to store, 1 warning\n");
}

TEST_F(CheckSource, AnEmptySourceIsSound) {
    const auto run = hshtab({"check", write("empty.txt", "")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

// Entries whose keys are permutations of one another share a bucket.
std::string overflowingSource(std::size_t entries) {
    std::string source, key = "ABCDE";
    const std::string value(60000, 'v');
    // The key is permuted before its first use, so ABCED comes first and ABCDE never appears.
    // After 119 entries next_permutation returns false and ends the loop, whatever `entries` asks
    // for.
    for (std::size_t i = 0; i < entries && std::next_permutation(key.begin(), key.end()); ++i)
        source += "$$" + key + "=" + value + "\n";
    return source;
}

TEST_F(CheckSource, ABucketOverItsLimitIsAnError) {
    const auto path = write("big.txt", overflowingSource(20));
    const auto run = hshtab({"check", path});
    EXPECT_EQ(run.status, 1);
    // 17 records of 60011 bytes fit in 1048576; the 18th does not.
    EXPECT_NE(run.err.find(path + ":18: error: bucket 185 would grow past its 1048576 bytes with entry '"),
              std::string::npos)
        << run.err;
    // The other side of the limit: 17 records take 1020187 bytes, where 18 would take 1080198.
    EXPECT_EQ(hshtab({"check", write("fits.txt", overflowingSource(17))}).status, 0);
}

TEST_F(CheckSource, TheBundledExamplesAreClean) {
    // English has two forms of its plural message, Czech three.
    const std::tuple<std::string, int, std::string> examples[] = {
        {"examples/strings.txt", 12, "1252, that of its language 0x09 (en)"},
        {"examples/strings.cz.txt", 13, "1250, that of its language 0x05 (cs)"},
    };
    for (const auto& [name, entries, codePage] : examples) {
        const auto run = hshtab({"check", name});
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_EQ(run.err, "") << name;
        EXPECT_EQ(run.out, name + ": " + std::to_string(entries) + " entries to store, 0 warnings; texts in code page " +
                               codePage + "\n");
    }
}

}  // namespace
}  // namespace hshtab::testing
