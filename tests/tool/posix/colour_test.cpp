// Diagnostics in colour as GCC colours them (the sequences are GCC 12's, byte for byte): on a terminal, or when forced; never into a
// pipe or a file, and not with NO_COLOR set unless forced.
#include <gtest/gtest.h>

#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

class Colour : public ::testing::Test {
protected:
    void SetUp() override { writeFile(source, "$$IDS_OK=OK\n$$IDS_OK=again\n"); }

    // The command run by `script` on a terminal of its own, with `environment` set: what the
    // terminal showed.
    std::string onTerminal(const std::string& environment, const std::string& options) const {
        const std::string command = "env " + environment + " '" + program + "' check " + options + " '" + source + "'";
        return runProcess("/usr/bin/script", {"-qec", command, "/dev/null"}).out;
    }

    TempDir dir;
    const std::string source = dir.file("en.txt");
    const std::string program = besideThisExecutable(HSHTAB_TOOL_FILE_NAME);
};

constexpr const char* kEscape = "\33[";

TEST_F(Colour, ForcedColoursThePlaceAndTheSeverityAsGccDoes) {
    const auto run = hshtab({"check", "--color=always", source});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "\33[01m\33[K" + source + ":2:\33[m\33[K \33[01;35m\33[Kwarning: \33[m\33[Kduplicate key "
                           "'IDS_OK' (first defined at line 1) is never found\n");
    const auto failure = hshtab({"get", "--color", "always", dir.file("none.hsh"), "IDS_OK"});
    EXPECT_EQ(failure.err.rfind("\33[01m\33[Khshtab:\33[m\33[K \33[01;31m\33[Kerror: \33[m\33[Kcannot open", 0), 0u)
        << failure.err;
}

TEST_F(Colour, NeverIntoAFileOrAPipe) {
    EXPECT_EQ(hshtab({"check", source}).err.find(kEscape), std::string::npos);
    const auto piped = runProcess("/bin/sh", {"-c", "exec \"$0\" check \"$1\" 2>&1 | cat", program, source});
    EXPECT_NE(piped.out.find("warning: duplicate key"), std::string::npos) << piped.out;
    EXPECT_EQ(piped.out.find(kEscape), std::string::npos);
}

TEST_F(Colour, OnATerminalUnlessNoColorOrADumbTerminalOrColourIsRefused) {
    EXPECT_NE(onTerminal("TERM=xterm", "").find("\33[01;35m\33[Kwarning:"), std::string::npos);
    const auto refused = onTerminal("TERM=xterm", "--color=never");
    EXPECT_NE(refused.find("warning: duplicate key"), std::string::npos) << refused;
    EXPECT_EQ(refused.find(kEscape), std::string::npos);
    EXPECT_EQ(onTerminal("NO_COLOR=1", "").find(kEscape), std::string::npos);
    EXPECT_EQ(onTerminal("TERM=dumb", "").find(kEscape), std::string::npos);
    EXPECT_NE(onTerminal("NO_COLOR=1", "--color=always").find("\33[01;35m\33[Kwarning:"), std::string::npos);
}

}  // namespace
}  // namespace hshtab::testing
