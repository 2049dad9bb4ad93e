// A table knows its code page: the one its source declares goes into the table as
// LS_CODEPAGE, and every reader (check, the PO verbs, the library through
// hshtab_code_page.hpp) reads a source and its table in the same code page; build, dump,
// po export and import, and pseudo keep it.
#include <filesystem>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hshtab.h"
#include "hshtab_code_page.hpp"
#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

std::string readText(const std::string& path) {
    const auto bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}
bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The code page the library's reader gives a table: the rule over its two entries, with a
// process code page no case below has.
int libraryCodePage(const std::string& table) {
    StringSet* set = initStringSet(table.c_str());
    const char* language = getString(set, code_page::kLanguageKey);
    const char* declared = getString(set, code_page::kCodePageKey);
    const int codePage = code_page::ofTable(std::string(language) == code_page::kLanguageKey ? nullptr : language,
                                            std::string(declared) == code_page::kCodePageKey ? nullptr : declared, 437);
    freeStringSet(set);
    return codePage;
}

struct Case {
    const char* what;
    std::string source;  // a header line or none, then LS_USPRIMARYLANGUAGE, then IDS_SETTINGS
    int codePage;
    const char* reason;       // as check words it
    const char* settingsUtf8; // IDS_SETTINGS as the PO file holds it
    bool carriesEntry;        // whether the table gets LS_CODEPAGE
    // Chinese stands for two code pages: the PO verbs read a source of it only where its code
    // page is declared or named.
    std::vector<std::string> exportOptions = {};
};

const Case kCases[] = {
    {"Traditional Chinese in Big5, declared", "hshtab: code-page 950\n$$LS_USPRIMARYLANGUAGE=0x04\n$$IDS_SETTINGS=\xB3\x5D\xA9\x77\n",
     950, "that its header declares", "設定", true},
    {"Simplified Chinese in GB2312, by its language", "$$LS_USPRIMARYLANGUAGE=0x04\n$$IDS_SETTINGS=\xC9\xE8\xD6\xC3\n", 936,
     "that of its language 0x04 (zh)", "设置", false, {"--codepage", "936"}},
    {"Japanese", "$$LS_USPRIMARYLANGUAGE=0x11\n$$IDS_SETTINGS=\x90\xDD\x92\xE8\n", 932, "that of its language 0x11 (ja)", "設定",
     false},
    {"Russian", "$$LS_USPRIMARYLANGUAGE=0x19\n$$IDS_SETTINGS=\xCE\xF2\xEA\xF0\xFB\xF2\xFC\n", 1251,
     "that of its language 0x19 (ru)", "Открыть", false},
    {"Arabic", "$$LS_USPRIMARYLANGUAGE=0x01\n$$IDS_SETTINGS=\xDD\xCA\xCD\n", 1256, "that of its language 0x01 (ar)", "فتح", false},
    {"Hindi in UTF-8, by its language", "$$LS_USPRIMARYLANGUAGE=0x39\n$$IDS_SETTINGS=खोलें\n", 65001,
     "that of its language 0x39 (hi)", "खोलें", false},
    {"Hindi in UTF-8, declared", "hshtab: code-page 65001\n$$LS_USPRIMARYLANGUAGE=0x39\n$$IDS_SETTINGS=खोलें\n", 65001,
     "that its header declares", "खोलें", true},
};

class CodePageEntry : public ::testing::Test {
protected:
    TempDir dir;
    const std::string base = dir.file("base.txt");
    const std::string source = dir.file("strings.txt");
    const std::string table = dir.file("strings.hsh");
    const std::string po = dir.file("strings.po");
    const std::string back = dir.file("back.txt");

    void SetUp() override { writeFile(base, "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_SETTINGS=Settings\n"); }

    ProcessResult run(const std::vector<std::string>& arguments) {
        auto result = hshtab(arguments);
        EXPECT_EQ(result.status, 0) << arguments[0] << ": " << result.err;
        return result;
    }
};

TEST_F(CodePageEntry, EveryReaderReadsASourceAndItsTableInOneCodePage) {
    for (const auto& c : kCases) {
        writeFile(source, c.source);
        const std::string summary = "; texts in code page " + std::to_string(c.codePage) + ", ";
        // The build stores the header's LS_CODEPAGE too.
        const std::string stored = c.carriesEntry ? "3" : "2";
        EXPECT_EQ(run({"check", source}).out, source + ": " + stored + " entries to store, 0 warnings" + summary + c.reason + "\n")
            << c.what;
        run({"build", source, table});
        EXPECT_EQ(libraryCodePage(table), c.codePage) << c.what;
        const auto entry = hshtab({"get", table, "LS_CODEPAGE"});
        EXPECT_EQ(entry.status, c.carriesEntry ? 0 : 3) << c.what;
        if (c.carriesEntry) {
            EXPECT_EQ(entry.out, std::to_string(c.codePage) + "\n") << c.what;
        }
        EXPECT_TRUE(holds(run({"check", table}).out, summary)) << c.what;

        if (!c.exportOptions.empty()) {
            EXPECT_TRUE(holds(hshtab({"po", "export", base, source, po}).err, "stands for languages of different code pages"));
        }
        std::vector<std::string> exportArguments = {"po", "export"};
        exportArguments.insert(exportArguments.end(), c.exportOptions.begin(), c.exportOptions.end());
        exportArguments.insert(exportArguments.end(), {base, source, po});
        run(exportArguments);
        const std::string exported = readText(po);
        EXPECT_TRUE(holds(exported, "X-Hshtab-Code-Page: " + std::to_string(c.codePage) + "\\n")) << c.what;
        EXPECT_TRUE(holds(exported, std::string("msgstr \"") + c.settingsUtf8 + "\"")) << c.what << "\n" << exported;
        EXPECT_FALSE(holds(exported, "msgctxt \"LS_CODEPAGE\"")) << c.what;
        std::filesystem::remove(back);  // an import replaces only a source of its own language
        run({"po", "import", po, back});
        run({"build", back, table});
        EXPECT_EQ(libraryCodePage(table), c.codePage) << c.what << ": imported\n" << readText(back);
    }
}

// Languages po import did not know: Windows' own, those without an ANSI code page among them.
// Upper Sorbian's letters are not in the 1252 Windows gives it: named 1250, the source says so.
TEST_F(CodePageEntry, ImportKnowsTheLanguagesWindowsKnows) {
    struct Language {
        const char* code;
        const char* text;
        std::vector<std::string> options;
        const char* source;  // as written
    };
    const Language languages[] = {
        {"hi", "खोलें", {}, "$$LS_USPRIMARYLANGUAGE=0x39\n$$IDS_OPEN=खोलें\n"},
        {"ta", "திற", {}, "$$LS_USPRIMARYLANGUAGE=0x49\n$$IDS_OPEN=திற\n"},
        {"km", "បើក", {}, "$$LS_USPRIMARYLANGUAGE=0x53\n$$IDS_OPEN=បើក\n"},
        {"br", "Digeriñ", {}, "$$LS_USPRIMARYLANGUAGE=0x7e\n$$IDS_OPEN=Digeri\xF1\n"},
        {"gd", "Fosgail à", {}, "$$LS_USPRIMARYLANGUAGE=0x91\n$$IDS_OPEN=Fosgail \xE0\n"},
        {"tk", "Aç", {}, "$$LS_USPRIMARYLANGUAGE=0x42\n$$IDS_OPEN=A\xE7\n"},
        {"hsb", "Wočinić", {"--codepage", "1250"}, "hshtab: code-page 1250\n$$LS_USPRIMARYLANGUAGE=0x2e\n$$IDS_OPEN=Wo\xE8ini\xE6\n"},
    };
    for (const auto& language : languages) {
        writeFile(po, std::string("msgid \"\"\nmsgstr \"\"\n\"Language: ") + language.code +
                          "\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgctxt \"IDS_OPEN\"\nmsgid \"Open\"\nmsgstr \"" +
                          language.text + "\"\n");
        std::vector<std::string> arguments = {"po", "import"};
        arguments.insert(arguments.end(), language.options.begin(), language.options.end());
        arguments.insert(arguments.end(), {po, back});
        std::filesystem::remove(back);
        run(arguments);
        EXPECT_EQ(readText(back), language.source) << language.code;
    }
}

// A PO file in the charset of a Windows code page (Big5, GB2312) names the source's code page,
// which tells Traditional from Simplified Chinese; a UTF-8 one names none.
TEST_F(CodePageEntry, ImportTakesTheCodePageOfThePosCharset) {
    struct Po {
        const char* charset;
        std::string settings;  // in that charset
        const char* source;
    };
    const Po files[] = {
        {"BIG5", "\xB3\x5D\xA9\x77", "hshtab: code-page 950\n$$LS_USPRIMARYLANGUAGE=0x04\n$$IDS_SETTINGS=\xB3\x5D\xA9\x77\n"},
        {"GB2312", "\xC9\xE8\xD6\xC3", "$$LS_USPRIMARYLANGUAGE=0x04\n$$IDS_SETTINGS=\xC9\xE8\xD6\xC3\n"},
    };
    for (const auto& file : files) {
        writeFile(po, std::string("msgid \"\"\nmsgstr \"\"\n\"Language: zh\\n\"\n\"Content-Type: text/plain; charset=") + file.charset +
                          "\\n\"\n\nmsgctxt \"IDS_SETTINGS\"\nmsgid \"Settings\"\nmsgstr \"" + file.settings + "\"\n");
        std::filesystem::remove(back);
        run({"po", "import", po, back});
        EXPECT_EQ(readText(back), file.source) << file.charset;
        run({"build", back, table});
        EXPECT_EQ(libraryCodePage(table), file.charset == std::string("BIG5") ? 950 : 936) << file.charset;
    }
}

// What a table holds comes back from its dump, and builds the same table again.
TEST_F(CodePageEntry, DumpKeepsIt) {
    writeFile(source, kCases[0].source);
    run({"build", source, table});
    const std::string dumped = dir.file("dumped.txt"), again = dir.file("again.hsh");
    writeFile(dumped, run({"dump", table}).out);
    EXPECT_TRUE(holds(readText(dumped), "$$LS_CODEPAGE=950\n"));
    run({"build", dumped, again});
    EXPECT_EQ(readFile(again), readFile(table));

}

// The base of a Unicode build: its pseudo translation keeps the code page, and writes its
// look-alikes in UTF-8.
TEST_F(CodePageEntry, PseudoKeepsIt) {
    writeFile(source, "hshtab: code-page 65001\n$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_OPEN=Open\n");
    run({"build", source, table});
    const std::string pseudo = dir.file("pseudo.txt"), pseudoTable = dir.file("pseudo.hsh");
    for (const std::string& from : {source, table}) {
        run({"pseudo", from, pseudo});
        EXPECT_TRUE(holds(readText(pseudo), "$$IDS_OPEN=[Öþéñ")) << from << "\n" << readText(pseudo);
        EXPECT_EQ(run({"check", pseudo}).err, "") << from;
        run({"build", pseudo, pseudoTable});
        EXPECT_EQ(libraryCodePage(pseudoTable), 65001) << from;
    }
}

TEST_F(CodePageEntry, TheSourcesOwnEntryWinsAndADisagreeingHeaderIsAFinding) {
    writeFile(source, "hshtab: code-page 1252\n$$LS_USPRIMARYLANGUAGE=0x05\n$$LS_CODEPAGE=1250\n$$IDS_OK=Zav\xF8\xEDt\n");
    const auto check = hshtab({"check", source});
    EXPECT_TRUE(holds(check.err, source + ":3: warning: LS_CODEPAGE '1250' and the header line code-page 1252 disagree; "
                                          "the table holds the entry, 1250"))
        << check.err;
    run({"build", source, table});
    EXPECT_EQ(run({"get", table, "LS_CODEPAGE"}).out, "1250\n");
    EXPECT_EQ(libraryCodePage(table), 1250);

    // An entry of no number: the table holds it, so the source reads as the table does, by its language.
    writeFile(source, "hshtab: code-page 65001\n$$LS_USPRIMARYLANGUAGE=0x05\n$$LS_CODEPAGE=UTF-8\n$$IDS_OK=OK\n");
    const auto named = hshtab({"check", source});
    EXPECT_TRUE(holds(named.err, source + ":3: warning: LS_CODEPAGE 'UTF-8' declares no code page")) << named.err;
    EXPECT_TRUE(holds(named.err, "and the header line code-page 65001 does not replace it")) << named.err;
    EXPECT_TRUE(holds(named.out, "texts in code page 1250, that of its language 0x05 (cs)")) << named.out;
    run({"build", source, table});
    EXPECT_EQ(libraryCodePage(table), 1250);
}

// The specified reading of "0x0405" is the number 0x405, of no language: the character set
// getStringSetCharset gives it is ANSI, and check names the value meant.
TEST_F(CodePageEntry, AWholeLanguageIdentifierIsNamedWithTheValueToWrite) {
    writeFile(source, "$$LS_USPRIMARYLANGUAGE=0x0405\n$$IDS_OK=Zav\xF8\xEDt\n");
    const std::string warning = "warning: LS_USPRIMARYLANGUAGE '0x0405' is a whole language identifier (primary language "
                                "0x05, sublanguage 0x01), which the library reads as the number 0x405 of no language: no "
                                "character set, plural rule or code page of its own; write 0x05";
    const auto check = hshtab({"check", source});
    EXPECT_EQ(check.err, source + ":1: " + warning + "\n");
    EXPECT_TRUE(holds(check.out, "texts in the process's code page, since its language 0x405 has none")) << check.out;
    run({"build", source, table});
    EXPECT_EQ(hshtab({"check", table}).err, table + ": " + warning + "\n");
    EXPECT_TRUE(holds(hshtab({"check", "--against", base, source}).err, source + ":1: " + warning));
    EXPECT_EQ(libraryCodePage(table), 437);
    StringSet* set = initStringSet(table.c_str());
    EXPECT_EQ(getStringSetCharset(set), 0);
    freeStringSet(set);
    for (const char* primary : {"0x05", "5", "0x3ff"}) {
        writeFile(source, std::string("$$LS_USPRIMARYLANGUAGE=") + primary + "\n$$IDS_OK=OK\n");
        EXPECT_FALSE(holds(hshtab({"check", source}).err, "language-sublanguage")) << primary;
        EXPECT_FALSE(holds(hshtab({"check", source}).err, "whole language identifier")) << primary;
    }
}

// createHash skips the text before the first "$$", as the format says: only the command
// carries the header's code page.
TEST_F(CodePageEntry, CreateHashKeepsTheSpecifiedTable) {
    writeFile(source, kCases[0].source);
    ASSERT_EQ(createHash(source.c_str(), table.c_str()), 1);
    EXPECT_EQ(hshtab({"get", table, "LS_CODEPAGE"}).status, 3);
    EXPECT_EQ(libraryCodePage(table), 936);
}

}  // namespace
}  // namespace hshtab::testing
