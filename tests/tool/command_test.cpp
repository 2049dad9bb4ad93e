// The command's frame: usage errors, help on every verb, and `get`.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "support/table_writer.h"
#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

TEST(Command, WrongUsageExitsWith2) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"get", "table.hsh"},
        {"check"},
        {"check", "a", "b"},
        {"stats"},
        {"build", "source.txt"},
        {"build", "a", "b", "c"},
        {"dump"},
        {"pseudo", "base.txt"},
    };
    for (const auto& arguments : cases) {
        const auto run = hshtab(arguments);
        EXPECT_EQ(run.status, 2) << (arguments.empty() ? "(none)" : arguments[0]);
        EXPECT_FALSE(run.err.empty());
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(Command, EveryVerbHasHelp) {
    const auto overview = hshtab({"--help"});
    ASSERT_EQ(overview.status, 0);
    for (const std::string verb : {"build", "check", "dump", "get", "stats", "pseudo"}) {
        EXPECT_NE(overview.out.find("hshtab " + verb + " "), std::string::npos) << verb;
        const auto help = hshtab({verb, "--help"});
        EXPECT_EQ(help.status, 0) << verb;
        EXPECT_TRUE(startsWith(help.out, "usage: hshtab " + verb + " ")) << help.out;
        EXPECT_NE(help.out.find("Exit status"), std::string::npos) << verb;
    }
}

// Every verb and subverb goes through the one parser: the option or value that is wrong is
// named, with where to read more, and nothing else happens.
TEST(Command, EveryVerbNamesAWrongOption) {
    const std::vector<std::vector<std::string>> verbs = {
        {"build"}, {"check"}, {"dump"}, {"get"}, {"stats"}, {"lang"}, {"extract"}, {"pseudo"},
        {"po", "template"}, {"po", "export"}, {"po", "import"}};
    for (auto arguments : verbs) {
        const std::string verb = arguments.size() == 1 ? arguments[0] : arguments[0] + " " + arguments[1];
        for (const std::string word : {"a", "b", "--frob", "c"}) arguments.push_back(word);
        const auto run = hshtab(arguments);
        EXPECT_EQ(run.status, 2) << verb;
        EXPECT_EQ(run.err, "hshtab " + verb + ": unknown option '--frob'; see 'hshtab " + verb + " --help'\n");
        EXPECT_EQ(run.out, "");
    }
    const auto missing = hshtab({"check", "a.txt", "--against"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "hshtab check: option '--against' needs a value; see 'hshtab check --help'\n");
    EXPECT_EQ(hshtab({"build", "--color=purple", "a", "b"}).status, 2);
    EXPECT_EQ(hshtab({"check", "--diagnostics-format=xml", "a"}).status, 2);
}

// The SARIF log never takes the place of a file the verb reads, as no output of a verb does.
TEST(Command, TheSarifLogNeverReplacesAnInput) {
    TempDir dir;
    const auto source = dir.file("en.txt");
    writeFile(source, "$$IDS_OK=OK\n");
    for (const auto& call :
         {std::vector<std::string>{"check", "--sarif-output", source, source},
          {"check", "--against", source, dir.file("none.txt"), "--sarif-output=" + source},
          {"extract", "--base", source, "--sarif-output", source, dir.file("none.cpp")}}) {
        const auto run = hshtab(call);
        EXPECT_EQ(run.status, 2) << call[1];
        EXPECT_NE(run.err.find("a file of the command line; the SARIF log is not written over it"), std::string::npos)
            << run.err;
        EXPECT_EQ(readFile(source), toBytes("$$IDS_OK=OK\n"));
    }
}

TEST(Command, HelpVerbPrintsTheVerbsHelp) {
    for (const auto& verb : {std::vector<std::string>{"build"}, {"po"}, {"po", "import"}}) {
        auto asked = verb;
        asked.insert(asked.begin(), "help");
        auto flagged = verb;
        flagged.push_back("--help");
        const auto help = hshtab(asked);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out, hshtab(flagged).out);
        EXPECT_TRUE(startsWith(help.out, "usage: hshtab " + verb.front() + " ")) << help.out;
    }
    EXPECT_EQ(hshtab({"help"}).out, hshtab({"--help"}).out);
    EXPECT_EQ(hshtab({"help", "frob"}).status, 2);
    EXPECT_EQ(hshtab({"help", "po", "frob"}).status, 2);
}

TEST(Command, VersionPrintsTheProjectVersion) {
    const auto run = hshtab({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "hshtab " HSHTAB_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

class GetVerb : public ::testing::Test {
protected:
    void SetUp() override {
        TableWriter().add("IDS_OK", "OK").add("IDS_TEXT", "two\nlines").add("IDS_OK", "later").writeTo(table);
    }
    TempDir dir;
    const std::string table = dir.file("t.hsh");
};

TEST_F(GetVerb, PrintsEachTextOnALineByteForByte) {
    const auto run = hshtab({"get", table, "IDS_TEXT", "IDS_OK"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "two\nlines\nOK\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(GetVerb, OptionsEndAtTwoDashes) {
    TableWriter().add("--frob", "dashes").writeTo(table);
    const auto run = hshtab({"get", table, "--", "--frob"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "dashes\n");
}

TEST_F(GetVerb, AMissingKeyExitsWith3AndTheOthersArePrinted) {
    const auto run = hshtab({"get", table, "IDS_NONE", "IDS_OK"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "OK\n");
    EXPECT_NE(run.err.find("IDS_NONE: not found"), std::string::npos) << run.err;
}

TEST_F(GetVerb, AMissingTableNamesThePathAndItsFallbackName) {
    const auto run = hshtab({"get", dir.file("strings.cz"), "IDS_OK"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("hshtab: error: cannot open " + dir.file("strings.cz"), 0), 0u) << run.err;
    EXPECT_NE(run.err.find("fallback name: cannot open " + dir.file("strings.hsh")), std::string::npos) << run.err;
}

#ifndef _WIN32
// A FIFO nothing writes to would be read forever; every verb refuses it at once.
TEST_F(GetVerb, EveryVerbRefusesAFifo) {
    const auto fifo = dir.file("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> calls = {
        {"get", fifo, "IDS_OK"}, {"check", fifo}, {"dump", fifo}, {"stats", fifo}, {"build", fifo, dir.file("new.hsh")},
        {"extract", fifo}, {"extract", "--base", fifo, dir.file("none.cpp")}};
    for (const auto& call : calls) {
        const auto run = hshtab(call);
        EXPECT_EQ(run.status, 1) << call[0];
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << call[0] << ": " << run.err;
    }
}
#endif

TEST_F(GetVerb, AnUnreadableTableExitsWith1) {
    writeFile(dir.file("foreign.hsh"), std::string(1000, 'x'));
    for (const auto& path : {dir.file("missing.hsh"), dir.file("foreign.hsh")}) {
        const auto run = hshtab({"get", path, "IDS_OK"});
        EXPECT_EQ(run.status, 1) << path;
        EXPECT_FALSE(run.err.empty());
    }
}

}  // namespace
}  // namespace hshtab::testing
