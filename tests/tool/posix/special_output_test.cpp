// Outputs that are no regular file: a verb never puts a plain file in the place of a FIFO or a
// device (`hshtab build strings.txt /dev/null` as root would replace /dev/null).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

TEST(SpecialOutput, NoVerbReplacesAFifo) {
    TempDir dir;
    const auto source = dir.file("en.txt");
    writeFile(source, "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_OK=OK\n");
    const auto po = dir.file("cs.po");
    writeFile(po, "msgid \"\"\nmsgstr \"Language: cs\\n\"\n\nmsgctxt \"IDS_OK\"\nmsgid \"OK\"\nmsgstr \"OK\"\n");
    const auto fifo = dir.file("out");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> calls = {
        {"build", source, fifo},
        {"pseudo", source, fifo},
        {"po", "template", source, fifo},
        {"po", "export", source, source, fifo},
        {"po", "import", po, fifo},
        {"check", "--sarif-output", fifo, source},
    };
    for (const auto& call : calls) {
        const auto run = hshtab(call);
        EXPECT_EQ(run.status, 1) << call[0] << ": " << run.err;
        EXPECT_NE(run.err.find("cannot replace " + fifo + ": it is not a regular file"), std::string::npos) << run.err;
        struct stat info {};
        ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << call[0];
    }
}

}  // namespace
}  // namespace hshtab::testing
