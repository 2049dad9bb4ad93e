// The command's frame: usage errors, help on every verb, and `get`.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "support/table_writer.h"
#include "support/test_files.h"
#include "tool/tool.h"
#include "tools/command.h"

namespace hshtab::testing {
namespace {

// Runs the command with good and bad arguments and pins what a caller can rely on: exit status 0
// for success, 1 for a file that cannot be used, 2 for wrong usage and 3 for a key not found, with
// messages on stderr. The tests of help and options take their verbs from the command's own table
// through `everyVerb`, so a new verb is covered without a change here. Another test checks the
// registry of findings directly, and the `GetVerb` fixture writes a small table before each of its
// tests.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Every verb and subverb of the table, as its words: {"build"}, ..., {"po", "import"}.
std::vector<std::vector<std::string>> everyVerb() {
    std::vector<std::vector<std::string>> all;
    for (const auto& verb : tool::verbs()) {
        // A verb with subverbs is not listed by itself: `po` appears only as {"po", "import"} and
        // the like.
        if (verb.subverbs.empty()) all.push_back({std::string(verb.name)});
        for (const auto& subverb : verb.subverbs) all.push_back({std::string(verb.name), std::string(subverb.name)});
    }
    return all;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    // The separator is left out only while the text is empty, so {"po", "import"} gives "po
    // import" with no space at either end.
    for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

TEST(Command, WrongUsageExitsWith2) {
    // Apart from the first two, these have too few or too many operands. The names need no files
    // behind them, since the count is refused with 2 before a missing file could give 1.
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
        // The empty case has no arguments[0] to print.
        EXPECT_EQ(run.status, 2) << (arguments.empty() ? "(none)" : arguments[0]);
        EXPECT_FALSE(run.err.empty());
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(Command, EveryVerbHasHelp) {
    const auto overview = hshtab({"--help"});
    ASSERT_EQ(overview.status, 0);
    for (auto words : everyVerb()) {
        const std::string verb = joined(words);
        EXPECT_NE(overview.out.find("hshtab " + words[0] + " "), std::string::npos) << verb;
        // From here a plain verb has two words and a subverb three, which is how the size test
        // below tells them apart.
        words.push_back("--help");
        const auto help = hshtab(words);
        // A subverb shares the exit statuses its verb's help states.
        const auto statuses = words.size() == 3 ? hshtab({words[0], "--help"}) : help;
        EXPECT_EQ(help.status, 0) << verb;
        EXPECT_TRUE(startsWith(help.out, "usage: hshtab " + verb + " ")) << help.out;
        EXPECT_NE(statuses.out.find("Exit status"), std::string::npos) << verb;
    }
}

// Every verb and subverb goes through the one parser: the option or value that is wrong is
// named, with where to read more, and nothing else happens.
TEST(Command, EveryVerbNamesAWrongOption) {
    for (auto arguments : everyVerb()) {
        const std::string verb = joined(arguments);
        // The option stands between operands, so the parser has to look past the first ones. For
        // `build` and `check` three operands are also too many, yet the exact message below shows
        // that the unknown option is what gets reported.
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

// Each usage mistake goes out one way, exit 2, naming the nearest word where one is near, and
// before any file is read or written.
TEST(Command, UsageMistakesAreNamedTheOneWay) {
    TempDir dir;
    // The inputs are real and well formed, so the mistake in the arguments is the only reason a
    // run can fail.
    const auto base = dir.file("en.txt");
    const auto translation = dir.file("cz.txt");
    writeFile(base, "$$IDS_OK=OK\n");
    writeFile(translation, "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_OK=Ok\n");
    const auto out = dir.file("out.po");
    // Each message is compared whole. Near misses such as 'biuld' get a suggestion and
    // 'frobnicate' gets none; 1001 is the first value above the range of `--expand`; and an option
    // right after `--against` is not swallowed as its value.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"biuld", "a", "b"}, "hshtab: unknown verb 'biuld' (did you mean 'build'?); see 'hshtab --help'"},
        {{"frobnicate"}, "hshtab: unknown verb 'frobnicate'; see 'hshtab --help'"},
        {{"check", "--stirct", "--against", base, translation},
         "hshtab check: unknown option '--stirct' (did you mean '--strict'?); see 'hshtab check --help'"},
        {{"check", "--against", "--untranslated", base, translation},
         "hshtab check: option '--against' needs a value, and '--untranslated' is an option; see 'hshtab check --help'"},
        {{"check", base, "--sarif-output", ""},
         "hshtab check: option '--sarif-output' needs a file name, not ''; see 'hshtab check --help'"},
        {{"po", "export", "--codepage", "42", base, translation, out},
         "hshtab po export: option '--codepage': this system cannot convert code page 42 (65001 is UTF-8); see "
         "'hshtab po export --help'"},
        {{"po", "import", "--untranslated", "bsae", "a.po", "b.txt"},
         "hshtab po import: option '--untranslated' takes base or omit, not 'bsae' (did you mean 'base'?); see "
         "'hshtab po import --help'"},
        {{"pseudo", "--expand", "1001", base, out},
         "hshtab pseudo: option '--expand' takes a whole number from 0 to 1000, not '1001'; see 'hshtab pseudo --help'"},
        {{"extract", "--unused", "main.cpp"}, "hshtab extract: option '--unused' needs --base; see 'hshtab extract --help'"},
        {{"check", "--strict", base}, "hshtab check: option '--strict' needs --against; see 'hshtab check --help'"},
        {{"po", "imprt"},
         "hshtab po: unknown subcommand 'imprt' (did you mean 'import'?); it is template, export or import; see 'hshtab "
         "po --help'"},
        {{"--color=alwys", "check", base},
         "hshtab check: option '--color' takes auto, always or never, not 'alwys' (did you mean 'always'?); see 'hshtab "
         "check --help'"},
        {{"--frob", "check", base},
         "hshtab: unknown option '--frob' before the verb (only --color, --diagnostics-format and --sarif-output go "
         "there); see 'hshtab --help'"},
    };
    for (const auto& [words, message] : cases) {
        const auto run = hshtab(words);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_EQ(run.err, message + "\n");
        EXPECT_EQ(run.out, "");
    }
    // Several cases name this output, so its absence shows that they stopped before writing.
    EXPECT_FALSE(std::filesystem::exists(out));
}

// The options of every verb may come before it too.
TEST(Command, CommonOptionsComeBeforeTheVerb) {
    TempDir dir;
    const auto source = dir.file("en.txt");
    // The duplicate key gives `check` a warning to print; without a finding there would be nothing
    // to colour or to log.
    writeFile(source, "$$IDS_OK=OK\n$$IDS_OK=again\n");
    const auto after = hshtab({"check", "--color=always", source});
    // The value is a separate word here and joined with `=` above, so the comparison covers both
    // spellings as well as both places.
    const auto before = hshtab({"--color", "always", "check", source});
    EXPECT_EQ(before.status, after.status);
    EXPECT_EQ(before.err, after.err);
    // Equal outputs could both be plain; the start of an escape sequence proves that the option
    // took effect.
    EXPECT_NE(before.err.find("\033["), std::string::npos) << before.err;
    const auto sarif = hshtab({"--diagnostics-format=sarif", "check", source});
    EXPECT_EQ(sarif.err, hshtab({"check", "--diagnostics-format=sarif", source}).err);
    EXPECT_NE(sarif.err.find("\"duplicate-key\""), std::string::npos) << sarif.err;
}

// Each row of the registry of findings is there once, says what it means, and names verbs that
// exist (or the preview, or every verb), which the help and the SARIF rules repeat.
TEST(Findings, EveryRowNamesItsVerbsOnce) {
    std::vector<std::string> known = {"all", "preview"};
    // Only top-level names are added, so a finding of `po import` has to name `po`.
    for (const auto& verb : tool::verbs()) known.emplace_back(verb.name);
    std::vector<std::string_view> seen;
    for (const auto& kind : base::findingKinds()) {
        // Counting comes before the push, so a code is reported at its second appearance.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), kind.code), 0) << kind.code;
        seen.push_back(kind.code);
        EXPECT_FALSE(kind.summary.empty()) << kind.code;
        std::istringstream verbs{std::string(kind.verbs)};
        // An empty or blank list would never enter the loop and so pass unnoticed; the count
        // catches it.
        std::size_t count = 0;
        for (std::string verb; verbs >> verb; ++count)
            EXPECT_NE(std::find(known.begin(), known.end(), verb), known.end()) << kind.code << ": " << verb;
        EXPECT_GT(count, 0u) << kind.code;
    }
}

// `hshtab help findings` lists every code of the registry, with its level.
TEST(Command, HelpListsEveryFinding) {
    const auto run = hshtab({"help", "findings"});
    EXPECT_EQ(run.status, 0);
    for (const auto& kind : base::findingKinds())
        EXPECT_NE(run.out.find("  " + std::string(kind.code) + " "), std::string::npos) << kind.code;
    // The leading newline ties the match to the start of a row, and the 60 characters from there
    // keep the search for the level close to the code.
    const auto line = run.out.substr(run.out.find("\n  duplicate-key "), 60);
    EXPECT_NE(line.find(" warning "), std::string::npos) << line;
}

// The SARIF log never takes the place of a file the verb reads, as no output of a verb does.
TEST(Command, TheSarifLogNeverReplacesAnInput) {
    TempDir dir;
    const auto source = dir.file("en.txt");
    writeFile(source, "$$IDS_OK=OK\n");
    // The source is in turn an operand, the value of `--against` and the value of `--base`, so
    // inputs given through options are protected too. The none.* files are never created.
    for (const auto& call :
         {std::vector<std::string>{"check", "--sarif-output", source, source},
          {"check", "--against", source, dir.file("none.txt"), "--sarif-output=" + source},
          {"extract", "--base", source, "--sarif-output", source, dir.file("none.cpp")}}) {
        const auto run = hshtab(call);
        EXPECT_EQ(run.status, 2) << call[1];
        EXPECT_NE(run.err.find("a file of the command line; the SARIF log is not written over it"), std::string::npos)
            << run.err;
        // The status alone would not show that the file was left untouched.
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
        // Only the first word is compared, so `po import` passes with any usage line of `po`; the
        // comparison with `--help` above is what pins the right page.
        EXPECT_TRUE(startsWith(help.out, "usage: hshtab " + verb.front() + " ")) << help.out;
    }
    EXPECT_EQ(hshtab({"help"}).out, hshtab({"--help"}).out);
    EXPECT_EQ(hshtab({"help", "frob"}).status, 2);
    EXPECT_EQ(hshtab({"help", "po", "frob"}).status, 2);
}

TEST(Command, VersionPrintsTheProjectVersion) {
    const auto run = hshtab({"--version"});
    EXPECT_EQ(run.status, 0);
    // The macro must be a string literal, as it is joined to its neighbours at compile time.
    EXPECT_EQ(run.out, "hshtab " HSHTAB_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

class GetVerb : public ::testing::Test {
protected:
    void SetUp() override {
        // IDS_OK is there twice so that a test can see which one is found, and IDS_TEXT holds a
        // newline to show that texts are printed unescaped.
        TableWriter().add("IDS_OK", "OK").add("IDS_TEXT", "two\nlines").add("IDS_OK", "later").writeTo(table);
    }
    TempDir dir;
    // Must stay below `dir`: members are initialized in the order of their declaration, and this
    // one calls `dir.file`.
    const std::string table = dir.file("t.hsh");
};

TEST_F(GetVerb, PrintsEachTextOnALineByteForByte) {
    const auto run = hshtab({"get", table, "IDS_TEXT", "IDS_OK"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The order is that of the arguments, not of the table, and the first IDS_OK wins over
    // "later". One newline follows each text, so a text with its own newline takes two lines.
    EXPECT_EQ(run.out, "two\nlines\nOK\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(GetVerb, OptionsEndAtTwoDashes) {
    TableWriter().add("--frob", "dashes").writeTo(table);
    // Without the `--` the key would be read as an unknown option and the run would exit with 2.
    const auto run = hshtab({"get", table, "--", "--frob"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "dashes\n");
}

TEST_F(GetVerb, AMissingKeyExitsWith3AndTheOthersArePrinted) {
    // The missing key comes first, so printing OK shows that the lookup goes on after a failure.
    const auto run = hshtab({"get", table, "IDS_NONE", "IDS_OK"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "OK\n");
    EXPECT_NE(run.err.find("IDS_NONE: not found"), std::string::npos) << run.err;
}

TEST_F(GetVerb, AMissingTableNamesThePathAndItsFallbackName) {
    // Neither file exists. The fallback name replaces the extension, strings.cz becoming
    // strings.hsh, and the error has to name both.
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
        // A missing file exits with 1 as well, so only the message shows that the FIFO was the
        // reason.
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << call[0] << ": " << run.err;
    }
}
#endif

TEST_F(GetVerb, AnUnreadableTableExitsWith1) {
    // This file can be opened but holds no table, while missing.hsh cannot be opened; both must
    // end in the same status.
    writeFile(dir.file("foreign.hsh"), std::string(1000, 'x'));
    for (const auto& path : {dir.file("missing.hsh"), dir.file("foreign.hsh")}) {
        const auto run = hshtab({"get", path, "IDS_OK"});
        EXPECT_EQ(run.status, 1) << path;
        EXPECT_FALSE(run.err.empty());
    }
}

}  // namespace
}  // namespace hshtab::testing
