// Every verb with stdout on a full device (/dev/full): what a script reads there is lost, so
// the verb fails, once it has said so, and never reports success.
#include <gtest/gtest.h>

#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

ProcessResult intoFullDevice(const std::vector<std::string>& arguments) {
    std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" >/dev/full", besideThisExecutable(HSHTAB_TOOL_FILE_NAME)};
    shell.insert(shell.end(), arguments.begin(), arguments.end());
    return runProcess("/bin/sh", shell);
}

TEST(FullOutput, EveryVerbFailsWhenStdoutCannotBeWritten) {
    TempDir dir;
    const auto source = dir.file("en.txt");
    const auto table = dir.file("en.hsh");
    const auto code = dir.file("main.cpp");
    writeFile(source, "$$IDS_OK=OK\n");
    writeFile(code, "getString(set, \"IDS_OK\");\n");
    ASSERT_EQ(hshtab({"build", source, table}).status, 0);
    const std::vector<std::vector<std::string>> calls = {
        {"--help"},
        {"help", "build"},
        {"build", "--help"},
        {"check", source},
        {"check", table},
        {"check", "--against", source, source},
        {"dump", table},
        {"get", table, "IDS_OK"},
        {"get", table, "IDS_NONE", "IDS_OK"},
        {"stats", table},
        {"lang", "SomeApplication"},
        {"extract", code},
        {"pseudo", source, "-"},
        {"po", "template", source, "-"},
        {"po", "export", "--codepage", "1252", source, source, "-"},
    };
    for (const auto& call : calls) {
        const auto run = intoFullDevice(call);
        EXPECT_EQ(run.status, 1) << call[0] << " " << call[1];
        EXPECT_NE(run.err.find("hshtab: error: cannot write to stdout"), std::string::npos) << run.err;
    }
}

// With the SARIF log on stderr, the failed write is a notification of the log, which stays
// one JSON document and no longer calls the run successful.
TEST(FullOutput, TheSarifLogRecordsTheFailedWrite) {
    TempDir dir;
    const auto source = dir.file("en.txt");
    writeFile(source, "$$IDS_OK=OK\n");
    const auto po = dir.file("cs.po");
    writeFile(po, "msgid \"\"\nmsgstr \"Language: cs\\n\"\n\nmsgctxt \"IDS_OK\"\nmsgid \"OK\"\nmsgstr \"OK\"\n");
    const std::vector<std::vector<std::string>> calls = {
        {"check", "--diagnostics-format=sarif", "--against", source, source},
        {"po", "import", "--diagnostics-format=sarif", po, dir.file("cs.txt")},
    };
    for (const auto& call : calls) {
        const auto run = intoFullDevice(call);
        EXPECT_EQ(run.status, 1) << call[0];
        EXPECT_EQ(run.err.find("hshtab: error:"), std::string::npos) << "no text line after the log: " << run.err;
        EXPECT_NE(run.err.find("\"executionSuccessful\":false"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("cannot write to stdout"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace hshtab::testing
