// The conversion the UTF-8 warning proposes, run as written: it gives the source in its code
// page, byte for byte, and that source passes without the warning.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

// The command line between the backquotes after "convert it with ".
std::string proposedCommand(const std::string& message) {
    const auto start = message.find("convert it with `");
    if (start == std::string::npos) return {};
    const auto begin = start + 17;
    return message.substr(begin, message.find('`', begin) - begin);
}

TEST(Utf8Advice, TheProposedIconvCommandConvertsTheSource) {
    TempDir dir;
    const std::string windows1250 = "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_APPLY=&Pou\x9E\xEDt\n";
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        const auto source = dir.file("cs.txt");
        writeFile(source, mark + "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_APPLY=&Pou\xC5\xBE\xC3\xADt\n");
        const auto check = hshtab({"check", source});
        const auto command = proposedCommand(check.err);
        ASSERT_NE(command, "") << check.err;
        const auto converted = runProcess("/bin/sh", {"-c", command});
        ASSERT_EQ(converted.status, 0) << command << ": " << converted.err;
        const auto result = source + ".1250";
        EXPECT_EQ(readFile(result), toBytes(windows1250)) << command;
        const auto again = hshtab({"check", result});
        EXPECT_EQ(again.err, "");
    }
}

}  // namespace
}  // namespace hshtab::testing
