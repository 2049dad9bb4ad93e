// `hshtab extract`: the keys of resource scripts and C/C++ sources, one line each, and with
// a base the keys it lacks and the keys nothing uses.
#include <gtest/gtest.h>

#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

// Runs `hshtab extract` on small scripts and sources written to a temporary directory, and checks
// its three results apart: exit status, keys on the output, messages on the error stream. The
// fixture writes one script and one source anew for each test, and a test adds a base, a table or
// odd files of its own. Status 0 allows warnings, 1 means that an input could not be read or
// failed a check, and 2 is wrong usage. Most expectations compare whole texts, so the order of the
// lines and the line numbers count as well as the words.
class Extract : public ::testing::Test {
protected:
    std::string write(const std::string& name, std::string_view text) const {
        writeFile(dir.file(name), text);
        return dir.file(name);
    }
    // Must stay declared before `script` and `code`: members are initialised in order of
    // declaration, and both initialisers call write(), which uses `dir`.
    TempDir dir;
    const std::string script = write("demo.rc",
                                     "IDD_A DIALOGEX 0, 0, 100, 50\n"
                                     "CAPTION \"IDS_TITLE\"\n"
                                     "BEGIN\n"
                                     "    LTEXT \"User name:\", -1, 5, 5, 40, 8\n"
                                     "    PUSHBUTTON \"IDS_OK\", IDOK, 5, 20, 40, 14\n"
                                     "END\n");
    // IDS_OK stands here as well as in the script, which makes the choice of a first use visible.
    // TR counts only when a test passes it as a keyword, and the last call splits its key over two
    // adjacent literals that must be joined to IDS_ABOUT.
    const std::string code = write("demo.cpp",
                                   "puts(getString(texts, \"IDS_OK\"));\n"
                                   "puts(TR(\"IDS_HELP\"));\n"
                                   "puts(getString(texts, \"IDS_\" \"ABOUT\"));\n");
};

TEST_F(Extract, PrintsEachKeyOnceWithItsFirstUseSortedByKey) {
    const auto run = hshtab({"extract", "--keyword=TR:1", script, code});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "IDS_ABOUT\t" + code + ":3\nIDS_HELP\t" + code + ":2\nIDS_OK\t" + script + ":5\nIDS_TITLE\t" +
                           script + ":2\n");
    // A text that cannot be a key is a warning alone: it leaves the status at 0 and its text out
    // of the key list.
    EXPECT_EQ(run.err, script + ":4: warning: 'User name:' cannot be a key: it holds a space; translateDlgText shows it as "
                                "it stands, untranslated\n");
}

TEST_F(Extract, NamesKeysMissingFromTheBaseAtTheirUseAndKeysNothingUses) {
    const auto base = write("base.txt", "$$IDS_TITLE=Demo\n$$IDS_OK=OK\n$$IDS_SPARE=unused\n$$IDS_OK=again\n");
    auto run = hshtab({"extract", "--base", base, "--unused", script, code});
    // The missing IDS_ABOUT is the one error among the messages below and gives status 1; the
    // others are warnings and a note.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "IDS_ABOUT\t" + code + ":3\nIDS_OK\t" + script + ":5\nIDS_TITLE\t" + script + ":2\n");
    EXPECT_EQ(run.err, script + ":4: warning: 'User name:' cannot be a key: it holds a space; translateDlgText shows it as "
                                "it stands, untranslated\n" +
                           base + ":4: warning: duplicate key 'IDS_OK' (first defined at line 2) is never found\n" +
                           code + ":3: error: key 'IDS_ABOUT' is not stored in " + base + "\n" + base +
                           ":3: note: key 'IDS_SPARE' is used by none of the files read\n");

    // A table as the base: the same keys, with nothing to say where they stand.
    const auto table = dir.file("base.hsh");
    // Asserted, not expected, because the next run has no base to read if the build fails. The
    // table holds exactly the three keys that the two files use, so nothing is missing and the
    // status is 0.
    ASSERT_EQ(hshtab({"build", write("full.txt", "$$IDS_TITLE=a\n$$IDS_OK=b\n$$IDS_ABOUT=c\n"), table}).status, 0);
    run = hshtab({"extract", "--base=" + table, script, code});
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(Extract, AKeyUsedWithACountNeedsThePluralFormsOfTheBasesLanguage) {
    const auto counted = write("counted.cpp",
                               "auto a = table.plural(\"IDS_FILES\", n);\n"
                               "auto b = table.plural(\"IDS_DAYS\", days);\n"
                               "auto c = table.text(\"IDS_FILES\");\n");
    // Language 0x09 needs form [1] beside form 0. IDS_FILES has both and IDS_DAYS only form 0, so
    // only IDS_DAYS is an error. The use of IDS_FILES with a count covers IDS_FILES[1] too, while
    // IDS_SPARE[1] is left as unused.
    const auto base = write("base.txt", "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_FILES=%d file\n$$IDS_FILES[1]=%d files\n"
                                        "$$IDS_DAYS=%d day\n$$IDS_SPARE[1]=unused\n");
    // In `plural:1,2` the first number is the argument holding the key and the second the one
    // holding the count; it is the count that makes plural forms necessary.
    auto run = hshtab({"extract", "--keyword", "plural:1,2", "--base", base, "--unused", counted});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "IDS_DAYS\t" + counted + ":2\nIDS_FILES\t" + counted + ":1\n");
    EXPECT_EQ(run.err, counted + ":2: error: key 'IDS_DAYS' is used with a count, but " + base +
                           " lacks its plural form 'IDS_DAYS[1]'; every count would show form 0\n" + base +
                           ":1: note: key 'LS_USPRIMARYLANGUAGE' is used by none of the files read\n" + base +
                           ":5: note: key 'IDS_SPARE[1]' is used by none of the files read\n");
    // A base in a language of one form needs none.
    writeFile(base, "$$LS_USPRIMARYLANGUAGE=0x11\n$$IDS_FILES=%d\n$$IDS_DAYS=%d\n");
    // The source is unchanged and the base still has no [1] form, yet the run passes: the number
    // of forms needed follows from the base's language line.
    run = hshtab({"extract", "--keyword", "plural:1,2", "--base", base, counted});
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(Extract, ReadsTheOtherFilesWhenOneCannotBeRead) {
    const auto missing = dir.file("missing.cpp");
    const auto broken = write("broken.rc", "IDD_B DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"IDS_CUT, 1, 1, 1, 1, 1\n");
    const auto run = hshtab({"extract", missing, broken, code});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "IDS_ABOUT\t" + code + ":3\nIDS_OK\t" + code + ":1\n");
    // Only the path and the word error are fixed here; the reason that follows is left open.
    EXPECT_NE(run.err.find(missing + ": error: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(broken + ":3: error: string has no closing quote on its line\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(broken + ":2: error: BEGIN has no END\n"), std::string::npos) << run.err;

    // A base that cannot be read gives status 1, not the 2 of wrong usage, and the keys are listed
    // all the same.
    const auto base = hshtab({"extract", "--base", missing, code});
    EXPECT_EQ(base.status, 1);
    EXPECT_EQ(base.out, "IDS_ABOUT\t" + code + ":3\nIDS_OK\t" + code + ":1\n");
}

// Both shapes once stopped a CI run: a header chosen by #ifdef, a BEGIN left alone in #if 0;
// and a text holding a tab or an escape once split the output lines.
TEST_F(Extract, ValidScriptsWithConditionalGroupsExitZeroAndEveryLineIsKeyTabPlace) {
    const auto conditional = write("conditional.rc",
                                   "#ifdef _WIN64\nIDD_A DIALOGEX 0, 0, 200, 50\n#else\nIDD_A DIALOGEX 0, 0, 100, 50\n#endif\n"
                                   "CAPTION \"IDS_TITLE\"\nBEGIN\n#if 0\n  CONTROL \"IDS_OLD\", 1, \"Button\", 0, 1, 1, 1, 1\n"
                                   "  BEGIN\n#endif\n  LTEXT \"IDS_\\tTAB\", -1, 5, 5, 40, 8\n"
                                   "  LTEXT \"IDS_\\x1b[2J\", -1, 5, 5, 40, 8\nEND\n");
    const auto raw = write("raw.cpp", "getString(s, R\"(IDS_RAW\n)\");\ngetString(s, LR\"x(IDS_\"Q\")x\");\n");
    const auto run = hshtab({"extract", conditional, raw});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "IDS_\"Q\"\t" + raw + ":3\nIDS_TITLE\t" + conditional + ":6\n");
    // Control characters are printed as escapes, the real line break of the raw string as \n, so
    // that each message stays on one line.
    EXPECT_EQ(run.err, conditional + ":12: warning: 'IDS_\\tTAB' cannot be a key: it holds a control character; "
                                     "translateDlgText shows it as it stands, untranslated\n" +
                           conditional + ":13: warning: 'IDS_\\x1b[2J' cannot be a key: it holds a control character; "
                                         "translateDlgText shows it as it stands, untranslated\n" +
                           raw + ":1: warning: 'IDS_RAW\\n' cannot be a key: it holds a control character; getString "
                                 "gives it back as it stands\n");
}

// A script as Visual Studio saves it (UTF-16LE with its mark, CR LF, Czech texts), and the
// same script in the other byte order and without the mark: the same keys.
TEST_F(Extract, ReadsUtf16ScriptsInEitherOrderWithOrWithoutTheirMark) {
    const Bytes saved = readFile("data/about_utf16.rc");
    // Guards the `begin() + 2` below, which needs at least the two bytes of the mark.
    ASSERT_GT(saved.size(), 2u);
    const Bytes unmarked(saved.begin() + 2, saved.end());
    Bytes swapped = {0xFE, 0xFF};
    // Swaps the bytes of each UTF-16 unit, so 49 00 becomes 00 49. The mark FE FF is already in
    // place, and the condition `i + 1` keeps the loop from reading past an odd last byte.
    for (std::size_t i = 0; i + 1 < unmarked.size(); i += 2) swapped.insert(swapped.end(), {unmarked[i + 1], unmarked[i]});
    const Bytes swappedUnmarked(swapped.begin() + 2, swapped.end());
    const std::string expected = "IDS_ABOUT_TITLE\tabout.rc:29\nIDS_ABOUT_VERSION\tabout.rc:33\nIDS_OK\tabout.rc:35\n";
    for (const Bytes* form : std::initializer_list<const Bytes*>{&saved, &unmarked, &swapped, &swappedUnmarked}) {
        writeFile(dir.file("about.rc"), *form);
        const auto run = hshtab({"extract", dir.file("about.rc")});
        EXPECT_EQ(run.status, 0) << run.err;
        std::string out = run.out;
        // The temporary directory's path is cut from each line, so that the places compare equal
        // to the fixed `about.rc:29` form.
        for (auto at = out.find(dir.file("")); at != std::string::npos; at = out.find(dir.file("")))
            out.erase(at, dir.file("").size());
        EXPECT_EQ(out, expected) << form - &saved;
        EXPECT_NE(run.err.find("about.rc:34: warning: 'Copyright "), std::string::npos) << run.err;
    }
}

TEST_F(Extract, RefusesWrongUsage) {
    // In order: no file, --unused without its base, a keyword without an argument number, argument
    // 0 where counting starts at 1, --base without a value, --base taking the only file as its
    // value, and an unknown option.
    const std::vector<std::vector<std::string>> usages = {
        {"extract"},
        {"extract", "--unused", code},
        {"extract", "--keyword", "TR", code},
        {"extract", "--keyword", "TR:0", code},
        {"extract", "--base"},
        {"extract", "--base", code},
        {"extract", "--sorted", code},
    };
    for (const auto& usage : usages) {
        const auto run = hshtab(usage);
        EXPECT_EQ(run.status, 2) << usage.back();
        // An empty output shows that usage is checked before any key is printed.
        EXPECT_EQ(run.out, "") << usage.back();
        // `rfind` with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(run.err.rfind("hshtab", 0), 0u) << run.err;
    }
}

}  // namespace
}  // namespace hshtab::testing
