// `hshtab check --against BASE TRANSLATION...`: findings on stderr, one summary per
// translation on stdout, and the exit status a script tests.
#include <gtest/gtest.h>

#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

// Each test writes a base and one or more translations, runs the comparison and checks both output
// streams. The base is read first, and its own warnings come before the findings on the
// translations. Missing keys, differing printf conversions and lacking plural forms are errors and
// give status 1. Other findings are warnings, which change the status only under --strict, or
// notes, which do not change it at all. Wrong usage gives 2 and prints no summary.
class CheckAgainst : public ::testing::Test {
protected:
    std::string write(const std::string& name, std::string_view text) const {
        writeFile(dir.file(name), text);
        return dir.file(name);
    }
    TempDir dir;
};

TEST_F(CheckAgainst, TheBundledTranslationPasses) {
    const auto run = hshtab({"check", "--against", "examples/strings.txt", "examples/strings.cz.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "examples/strings.cz.txt: 10 of 11 translated (90.9 %), 1 untranslated, 0 missing, 0 errors, "
                       "0 warnings\n");

    const auto listed = hshtab({"check", "--untranslated", "--strict", "--against", "examples/strings.txt",
                                "examples/strings.cz.txt"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.err, "examples/strings.cz.txt:5: note: key 'IDS_OK' is untranslated: 'OK'\n");
}

TEST_F(CheckAgainst, NamesEachFaultAndSummarizesEachTranslation) {
    const auto base = write("en.txt",
                            "$$LS_USPRIMARYLANGUAGE=0x09\n"
                            "$$IDS_COUNT=%d of %s\n"
                            "$$IDS_APPLY=&Apply\n"
                            "$$IDS_OPEN=Open...\n"
                            "$$IDS_QUIT=Quit\n");
    const auto bad = write("bad.txt",
                           "$$LS_USPRIMARYLANGUAGE=0x22\n"
                           "$$IDS_COUNT=%s z %d\n"
                           "$$IDS_APPLY=Pou\x9e\xedt\n"
                           "$$IDS_OPEN=Otev\xf8\xedt\n"
                           "$$IDS_OLD=Star\xfd\n");
    const auto good = write("good.txt",
                            "$$LS_USPRIMARYLANGUAGE=0x05\n"
                            "$$IDS_COUNT=%d z %s\n"
                            "$$IDS_APPLY=&Pou\x9e\xedt\n"
                            "$$IDS_OPEN=Otev\xf8\xedt...\n"
                            "$$IDS_QUIT=Quit\n");
    const auto run = hshtab({"check", "--against", base, bad, dir.file("none.txt"), good});
    EXPECT_EQ(run.status, 1);
    const std::string warningOfLanguage =
        ":1: warning: LS_USPRIMARYLANGUAGE '0x22' names language 0x22, whose texts are in code page 1251, but "
        "getStringSetCharset gives it the East European character set (238), which draws code page 1250\n";
    EXPECT_EQ(run.err.substr(0, run.err.find(dir.file("none.txt"))),
              bad + warningOfLanguage +
              bad + ":2: error: key 'IDS_COUNT': printf conversions differ from " + base +
                  ":2: argument 1 is 'string' here, 'int' in the base\n" +
              bad + ":3: warning: key 'IDS_APPLY': 0 accelerator marks here, 1 in " + base +
                  ":3 (\"&&\" is a literal \"&\")\n" +
              bad + ":4: warning: key 'IDS_OPEN': does not end in \"...\" as the text in " + base + ":4 does\n" +
              bad + ":5: warning: key 'IDS_OLD' is not in " + base + " (obsolete)\n" +
              bad + ": error: key 'IDS_QUIT' of " + base + ":5 is missing; the user would see the key itself\n");
    EXPECT_NE(run.err.find(dir.file("none.txt") + ": error: "), std::string::npos) << run.err;
    EXPECT_EQ(run.out, bad + ": 3 of 4 translated (75.0 %), 0 untranslated, 1 missing, 2 errors, 4 warnings\n" +
                       good + ": 3 of 4 translated (75.0 %), 1 untranslated, 0 missing, 0 errors, 0 warnings\n");
}

TEST_F(CheckAgainst, WarningsFailOnlyWhenStrict) {
    const auto base = write("en.txt", "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_NAME=Name:\n");
    const auto translation = write("de.txt", "$$LS_USPRIMARYLANGUAGE=0x07\n$$IDS_NAME=Name\n");
    const auto lenient = hshtab({"check", "--against", base, translation});
    EXPECT_EQ(lenient.status, 0) << lenient.err;
    EXPECT_EQ(lenient.err, translation + ":2: warning: key 'IDS_NAME': does not end in \":\" as the text in " + base +
                               ":2 does\n");
    // The same files that passed above fail here, so the option alone makes the difference.
    EXPECT_EQ(hshtab({"check", "--strict", "--against", base, translation}).status, 1);
}

TEST_F(CheckAgainst, ReadsTablesAndTheBaseDuplicatesFirst) {
    const auto base = write("en.txt", "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_A=%d files\n$$IDS_A=%s\n");
    const auto source = write("cz.txt", "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_A=%s soubor\xf9\n");
    const auto table = dir.file("cz.hsh");
    ASSERT_EQ(hshtab({"build", source, table}).status, 0);
    const auto run = hshtab({"check", "--against", base, table});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, base + ":3: warning: duplicate key 'IDS_A' (first defined at line 2) is never found\n" + table +
                           ": error: key 'IDS_A': printf conversions differ from " + base +
                           ":2: argument 1 is 'string' here, 'int' in the base\n");
    EXPECT_EQ(run.out, table + ": 1 of 1 translated (100.0 %), 0 untranslated, 0 missing, 1 error, 0 warnings\n");
}

// "%-e" is a valid conversion, so a text about a URI reads as a format; a header line of
// the base or of the translation says it is none, and its format goes unchecked.
TEST_F(CheckAgainst, AKeyDeclaredNoFormatGetsNoFormatComparison) {
    const std::string texts = "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_URI=Invalid %-encoding in URI\n$$IDS_COUNT=%d files\n";
    const std::string translated = "$$LS_USPRIMARYLANGUAGE=0x07\n$$IDS_URI=Ung\xFCltige %-Kodierung in URI\n"
                                   "$$IDS_COUNT=%s Dateien\n";
    const std::string declared = "hshtab: no-c-format IDS_URI\n";
    // IDS_COUNT is wrong in all three cases: the status stays 1 throughout, and a declaration is
    // shown to free only the key it names. In the first case neither file declares IDS_URI, so its
    // difference is reported.
    struct Case { std::string base, translation; bool uriChecked; };
    const Case cases[] = {
        {texts, translated, true},
        {declared + texts, translated, false},
        {texts, declared + translated, false},
    };
    for (const auto& c : cases) {
        const auto base = write("en.txt", c.base);
        const auto translation = write("de.txt", c.translation);
        const auto run = hshtab({"check", "--against", base, translation});
        EXPECT_EQ(run.status, 1);
        // Compares whether the message was found with whether it was expected, so the one line
        // covers both outcomes.
        EXPECT_EQ(run.err.find("key 'IDS_URI': printf conversions differ") != std::string::npos, c.uriChecked) << run.err;
        EXPECT_NE(run.err.find("key 'IDS_COUNT': printf conversions differ"), std::string::npos) << run.err;
    }
}

TEST_F(CheckAgainst, ReadsEndingsInTheTranslationsCodePage) {
    // Japanese (932) from a real catalog: the last letter "\x83\x85" holds the byte that is an
    // ellipsis in Windows-1252, and the full-width colon is a colon.
    const auto base = write("en.txt", "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_SLASH=Trailing backslash\n$$IDS_END=Finished:\n");
    const auto ja = write("ja.txt", "$$LS_USPRIMARYLANGUAGE=0x11\n$$IDS_SLASH=\x83\x6F\x83\x62\x83\x4E\x83\x58"
                                    "\x83\x89\x83\x62\x83\x56\x83\x85\n$$IDS_END=\x8FI\x97\xB9\x81\x46\n");
    const auto run = hshtab({"check", "--against", base, ja});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("key 'IDS_"), std::string::npos) << run.err;  // only the language entry's warning

    // Chinese as a table, which has no header line: read in 936, as Windows' default
    // sublanguage has it. "\xB0\xFC" is the last letter of "packages".
    const auto zh = write("zh.txt", "$$LS_USPRIMARYLANGUAGE=0x04\n$$IDS_SLASH=\xC8\xED\xBC\xFE\xB0\xFC\n"
                                    "$$IDS_END=\xBA\xF2\xD1\xA1\xA3\xBA\n");
    const auto table = dir.file("zh.hsh");
    // Building first leaves the language entry as the only hint at the code page.
    ASSERT_EQ(hshtab({"build", zh, table}).status, 0);
    const auto fromTable = hshtab({"check", "--against", base, table});
    EXPECT_EQ(fromTable.status, 0) << fromTable.err;
    EXPECT_EQ(fromTable.err.find("key 'IDS_"), std::string::npos) << fromTable.err;
}

TEST_F(CheckAgainst, AnUnreadableOrWideBaseFails) {
    const auto translation = write("cz.txt", "$$LS_USPRIMARYLANGUAGE=0x05\n");
    const auto missing = hshtab({"check", "--against", dir.file("none.txt"), translation});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");

    // The length is given because the text holds NUL bytes; without it the string would end after
    // the first "$". It is 2 bytes of mark and 6 characters of 2 bytes each.
    const auto wide = write("wide.txt", std::string("\xff\xfe$\0$\0I\0D\0=\0x\0", 14));
    const auto run = hshtab({"check", "--strict", "--against", wide, translation});
    EXPECT_EQ(run.status, 1);
    // The comparison is exact, so nothing may be reported about the translation once the base
    // proves unusable.
    EXPECT_EQ(run.err, wide + ":1: warning: source looks like UTF-16; sources are 8-bit text\n");
}

TEST_F(CheckAgainst, WrongUsageExitsWith2) {
    const auto base = write("en.txt", "$$IDS_OK=OK\n");
    // In order: no translation, no base, two options that need --against, an unknown option, and
    // --against given twice. The file itself is readable, so only the arguments can be at fault.
    const std::vector<std::vector<std::string>> cases = {
        {"check", "--against", base},
        {"check", "--against"},
        {"check", "--strict", base},
        {"check", "--untranslated", base},
        {"check", "--against", base, "--frobnicate", base},
        {"check", "--against", base, "--against", base, base},
    };
    for (const auto& arguments : cases) {
        const auto run = hshtab(arguments);
        EXPECT_EQ(run.status, 2) << arguments.size();
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CheckAgainst, APluralMessageNeedsTheFormsOfItsLanguage) {
    const auto base = write("en.txt", "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_FILES=%d file\n$$IDS_FILES[1]=%d files\n");
    const auto polish = write("pl.txt", "$$LS_USPRIMARYLANGUAGE=0x15\n$$IDS_FILES=%d plik\n$$IDS_FILES[1]=%d pliki\n"
                                        "$$IDS_FILES[3]=%d plik\xf3w\n");
    const auto run = hshtab({"check", "--against", base, polish});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, polish + ":2: error: key 'IDS_FILES' lacks plural form 2 ('IDS_FILES[2]'), which language 0x15 "
                                "(pl) needs for counts such as 0; the user would see form 0 there\n" +
                           polish + ":4: warning: key 'IDS_FILES[3]' is plural form 3 of 'IDS_FILES', but language "
                                    "0x15 (pl) has 3 forms: no count shows it\n");
    EXPECT_EQ(run.out, polish + ": 2 of 2 translated (100.0 %), 0 untranslated, 0 missing, 1 error, 1 warning\n");
}

// A translation's own rule decides its forms: a form the rule never picks for a whole number
// (the fraction form of the platforms' Czech header) is no finding, a form picked for one
// count may leave the count out, every other difference stays an error; a table's rule that
// does not read is an error.
TEST_F(CheckAgainst, APluralMessageIsJudgedByTheTranslationsOwnRule) {
    const auto base = write("en.txt", "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_FILES=%d file\n$$IDS_FILES[1]=%d files\n");
    const std::string rule =
        "hshtab: plural-forms nplurals=4; plural=(n == 1 && n % 1 == 0) ? 0 : (n >= 2 && n <= 4 && n % 1 == 0) ? 1: "
        "(n % 1 != 0 ) ? 2 : 3;\n";
    const auto czech = write("cs.txt", rule + "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_FILES=soubor\n$$IDS_FILES[1]=%d soubory\n"
                                              "$$IDS_FILES[3]=%d soubor\xf9\n");
    auto run = hshtab({"check", "--against", base, czech});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, czech + ": 2 of 2 translated (100.0 %), 0 untranslated, 0 missing, 0 errors, 0 warnings\n");

    const auto lacking = write("lacking.txt", rule + "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_FILES=%d soubor\n"
                                                     "$$IDS_FILES[1]=soubory\n");
    run = hshtab({"check", "--against", base, lacking});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, lacking + ":3: error: key 'IDS_FILES' lacks plural form 3 ('IDS_FILES[3]'), which its plural rule (" +
                           rule.substr(21, rule.size() - 22) + ") needs for counts such as 0; the user would see form 0 there\n" +
                           lacking + ":4: error: key 'IDS_FILES[1]': printf conversions differ from " + base +
                           ":3: 0 arguments here, 1 in the base\n");

    const auto table = dir.file("bad.hsh");
    write("bad.txt", "$$LS_USPRIMARYLANGUAGE=0x05\n$$LS_PLURALFORMS=nplurals=3; plural=n ? ;\n$$IDS_FILES=%d soubor\n"
                     "$$IDS_FILES[1]=%d soubory\n$$IDS_FILES[2]=%d soubor\xf9\n");
    ASSERT_EQ(hshtab({"build", dir.file("bad.txt"), table}).status, 0);
    run = hshtab({"check", "--against", base, table});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, table + ": error: LS_PLURALFORMS 'nplurals=3; plural=n ? ;' cannot be read: it ends where a term "
                               "should follow (at byte 24); the library uses the language's rule\n");
}

}  // namespace
}  // namespace hshtab::testing
