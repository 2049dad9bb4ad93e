// `hshtab build`: the table it writes, what it says about the source, and what it never
// leaves behind when it fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "runtime/string_set.h"
#include "support/table_writer.h"
#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

using namespace std::string_literals;

// Each test writes a source into a scratch folder, runs the tool on it and compares exit status,
// messages and table bytes. The expected bytes come from TableWriter, not from the tool, so the
// tool is not measured against its own output. Tests of failing builds put a known table in place
// first and compare it afterwards, and several also list the folder to find leftovers. Status 1
// stands for a build that failed, 2 for arguments it refuses.
class Build : public ::testing::Test {
protected:
    std::string write(const std::string& name, std::string_view text) const {
        writeFile(dir.file(name), text);
        return dir.file(name);
    }
    // The names in the scratch folder, to see that no temporary file is left.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            found.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before tests compare
        // them with a literal list.
        std::sort(found.begin(), found.end());
        return found;
    }
    TempDir dir;
    // Initialized from dir, so it has to stay declared after it.
    const std::string table = dir.file("t.hsh");
};

TEST_F(Build, WritesTheTableAndNamesEveryEntryNotStored) {
    const auto source = write("s.txt",
                              "$$IDS_OK=OK\r\n"
                              "$$A=one byte\n"
                              "$$IDS X=space\n"
                              "$$KO_SDI=collides\nwith IDS_OK\n"
                              "$$IDS_OK=again\n"
                              "$$NOEQUALS\n"
                              "$$K\xe9Y=high byte\n"
                              "$$AB=1$$CD=2\n"
                              "$$LAST=x\0$$AFTER=behind the NUL\n"s);
    const auto run = hshtab({"build", source, table});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, source + ":2: warning: entry 'A' not stored: key is shorter than 2 bytes\n" +
                           source + ":3: warning: entry 'IDS X' not stored: key holds a space\n" +
                           source + ":6: warning: duplicate key 'IDS_OK' (first defined at line 1) is never found\n" +
                           source + ":7: warning: entry 'NOEQUALS\\n' not stored: entry has no \"=\" before the next \"$$\" or the end\n" +
                           source + ":8: warning: entry 'K\\xe9Y' not stored: key holds a byte of 0x80 or above\n" +
                           source + ":10: warning: NUL byte ends the source; nothing after it is read\n");
    // Line ends before the next entry are dropped, CR included, while the newline inside a value
    // stays. The duplicate IDS_OK is stored although lookups stop at the first one.
    const auto expected = TableWriter()
                              .add("IDS_OK", "OK")
                              .add("KO_SDI", "collides\nwith IDS_OK")
                              .add("IDS_OK", "again")
                              .add("AB", "1")
                              .add("CD", "2")
                              .add("LAST", "x")
                              .bytes();
    EXPECT_EQ(readFile(table), expected);
    // KO_SDI is IDS_OK reversed, so both lie in one bucket and the lookup has to tell them apart
    // by key.
    const auto get = hshtab({"get", table, "IDS_OK", "KO_SDI", "AB", "CD"});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "OK\ncollides\nwith IDS_OK\n1\n2\n");
}

TEST_F(Build, DropsOverlongKeysAndValuesAndStaysConsistent) {
    // 65535 bytes is the longest key or value stored: two strings are one byte over, the third is
    // exactly at the limit and must survive.
    const std::string longKey(65536, 'K'), longValue(65536, 'v'), longest(65535, 'w');
    const auto source = write("long.txt", "$$" + longKey + "=x\n$$IDS_LONG=" + longValue + "\n$$IDS_MAX=" + longest);
    const auto run = hshtab({"build", source, table});
    EXPECT_EQ(run.status, 0);
    // The message is checked in two pieces, which leaves open how much of the long key is printed
    // between them. The substr keeps a failure report readable.
    EXPECT_NE(run.err.find(source + ":1: warning: entry 'KKKK"), std::string::npos) << run.err.substr(0, 300);
    EXPECT_NE(run.err.find("not stored: key is longer than 65535 bytes\n"), std::string::npos);
    EXPECT_NE(run.err.find(source + ":2: warning: entry 'IDS_LONG' not stored: value longer than 65535 bytes\n"),
              std::string::npos);
    EXPECT_EQ(readFile(table), TableWriter().add("IDS_MAX", longest).bytes());
}

TEST_F(Build, AUtf16SourceGivesTheEmptyTableAndAWarning) {
    // The NUL after each character keeps two "$" bytes from standing side by side, so no entry
    // starts. The exact comparison below also shows that the NUL warning is not added.
    const auto source = write("wide.txt", "\xff\xfe$\0$\0I\0D\0=\0x\0\n\0"s);
    const auto run = hshtab({"build", source, table});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, source + ":1: warning: source looks like UTF-16; sources are 8-bit text\n");
    EXPECT_EQ(readFile(table), TableWriter().bytes());
}

TEST_F(Build, TheBundledExamplesBuildAndAnswer) {
    // The path is relative, so the tests have to run from the folder that holds examples and data.
    const auto english = hshtab({"build", "examples/strings.txt", table});
    ASSERT_EQ(english.status, 0) << english.err;
    EXPECT_EQ(english.err, "");
    const auto texts = hshtab({"get", table, "IDS_OK", "IDS_CONFIRM_QUIT", "LS_USPRIMARYLANGUAGE"});
    EXPECT_EQ(texts.out, "OK\nDo you really want to quit?\nUnsaved changes will be lost.\n0x09\n");

    const auto czech = dir.file("strings.cz.hsh");
    ASSERT_EQ(hshtab({"build", "examples/strings.cz.txt", czech}).status, 0);
    const auto cz = hshtab({"get", czech, "IDS_HELP", "LS_USPRIMARYLANGUAGE"});
    // The literal is split because "d" and "a" are hex digits and would otherwise be read as part
    // of \xec.
    EXPECT_EQ(cz.out, "N\xe1pov\xec" "da\n0x05\n");  // Windows-1250 bytes, as they stand
}

TEST_F(Build, TheFixtureSourceGivesTheFixtureTable) {
    // Both files are fixed, so a change in the written format shows up here even if TableWriter
    // changes along with the tool.
    const auto run = hshtab({"build", "data/sample.src", table});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readFile(table), readFile("data/sample.hsh"));
}

std::string overflowingSource(std::size_t entries) {
    std::string source, key = "ABCDE";  // permutations share a bucket
    const std::string value(60000, 'v');
    // next_permutation steps before the first use, so the keys begin with ABCED and ABCDE itself
    // is left out. It returns false after 119 keys, which caps the number of entries.
    for (std::size_t i = 0; i < entries && std::next_permutation(key.begin(), key.end()); ++i)
        source += "$$" + key + "=" + value + "\n";
    return source;
}

TEST_F(Build, AnOverflowingBucketFailsAndLeavesThePreviousTable) {
    const auto previous = TableWriter().add("IDS_OK", "previous").bytes();
    writeFile(table, previous);
    const auto source = write("big.txt", overflowingSource(18));
    const auto run = hshtab({"build", source, table});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, source + ":18: error: bucket 185 would grow past its 1048576 bytes with entry 'AEBCD'; "
                                "no table written, " + table + " is left as it was\n");
    EXPECT_EQ(readFile(table), previous);
    EXPECT_EQ(names(), (std::vector<std::string>{"big.txt", "t.hsh"}));
}

// The header's plural rule becomes the table's LS_PLURALFORMS entry where the source holds
// none of its own (an entry of the source is what its table holds, as for LS_CODEPAGE); a rule
// that does not read fails the build at its line.
TEST_F(Build, CarriesTheHeadersPluralRuleIntoTheTable) {
    const auto source = write("cs.txt", "Czech texts\nhshtab: plural-forms nplurals=2; plural=n != 1;\n$$IDS_OK=OK\n");
    auto run = hshtab({"build", source, table});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(hshtab({"get", table, "LS_PLURALFORMS"}).out, "nplurals=2; plural=n != 1;\n");
    const auto own = write("own.txt", "hshtab: plural-forms nplurals=2; plural=n != 1;\n"
                                      "$$LS_PLURALFORMS=nplurals=1; plural=0;\n$$IDS_OK=OK\n");
    run = hshtab({"build", own, table});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(hshtab({"get", table, "LS_PLURALFORMS"}).out, "nplurals=1; plural=0;\n");

    const auto previous = readFile(table);
    const auto bad = write("bad.txt", "hshtab: plural-forms nplurals=2; plural=n ! 1;\n$$IDS_OK=OK\n");
    run = hshtab({"build", bad, table});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, bad + ":1: error: the plural rule 'nplurals=2; plural=n ! 1;' cannot be read: it holds '!' where "
                             "the expression should end (at byte 22)\nhshtab: error: no table written, " + table +
                             " is left as it was\n");
    EXPECT_EQ(readFile(table), previous);
    EXPECT_EQ(hshtab({"check", bad}).status, 1);
}

TEST_F(Build, AnUnreadableSourceNeverReplacesATable) {
    // Unlike createHash, which writes its empty table where none stands, the command writes
    // nothing: a table that appears after a failed build would only hide the failure.
    const auto missing = dir.file("missing.txt");
    for (const auto& source : {missing, dir.path().string()}) {
        const auto first = hshtab({"build", source, table});
        EXPECT_EQ(first.status, 1);
        EXPECT_NE(first.err.find("error: cannot open " + source), std::string::npos) << first.err;
        EXPECT_NE(first.err.find("; no table written"), std::string::npos) << first.err;
        EXPECT_FALSE(std::filesystem::exists(table));
    }

    const auto previous = TableWriter().add("IDS_OK", "previous").bytes();
    writeFile(table, previous);
    for (const auto& source : {missing, dir.path().string()}) {
        const auto run = hshtab({"build", source, table});
        EXPECT_EQ(run.status, 1) << source;
        EXPECT_NE(run.err.find(table + " is left as it was"), std::string::npos) << run.err;
        EXPECT_EQ(readFile(table), previous);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"t.hsh"}));
}

TEST_F(Build, AnUnwritableTableFailsWithAMessage) {
    const auto source = write("s.txt", "$$IDS_OK=OK\n");
    std::filesystem::create_directory(dir.file("folder"));
    // One target exists but is a directory, the other lies in a folder that does not exist, so the
    // write fails for two different reasons.
    for (const auto& target : {dir.file("folder"), dir.file("no-such-folder/t.hsh")}) {
        const auto run = hshtab({"build", source, target});
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_NE(run.err.find("hshtab: error: "), std::string::npos) << run.err;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "s.txt"}));
}

TEST_F(Build, RefusesToWriteTheTableOverItsSource) {
    const auto source = write("s.txt", "$$IDS_OK=OK\n");
    // The extra "/./" makes the two paths differ as text, so comparing the strings would not
    // notice that they name one file.
    const auto run = hshtab({"build", source, dir.path().string() + "/./s.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("are the same file"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(source), toBytes("$$IDS_OK=OK\n"));
}

// `hshtab build strings.hsh strings.txt`: the source stays, whatever the order.
TEST_F(Build, RefusesSwappedArgumentsAndLeavesTheSourceAsItWas) {
    const auto source = write("strings.txt", "$$IDS_OK=OK\n");
    // A real table is built first, because the refusal depends on SOURCE holding one.
    ASSERT_EQ(hshtab({"build", source, table}).status, 0);
    const auto built = readFile(table);
    const auto run = hshtab({"build", table, source});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "hshtab: error: SOURCE " + table + " is a string table, not a text source; the order is "
                       "hshtab build SOURCE TABLE, and nothing is written\n");
    EXPECT_EQ(readFile(source), toBytes("$$IDS_OK=OK\n"));
    EXPECT_EQ(readFile(table), built);
    EXPECT_EQ(names(), (std::vector<std::string>{"strings.txt", "t.hsh"}));
}

// `hshtab build cs.po cs.hsh`, the import forgotten: the PO file stores no entry, and the
// language's table stays as it was.
TEST_F(Build, RefusesAPoFileAsSourceAndLeavesTheTableAsItWas) {
    ASSERT_EQ(hshtab({"build", write("cs.txt", "$$IDS_OK=OK\n"), table}).status, 0);
    const auto built = readFile(table);
    // The text holds no "$$", so without the refusal the build would replace the good table with
    // an empty one.
    const auto po = write("cs.po", "# Czech\nmsgid \"\"\nmsgstr \"Language: cs\\n\"\n\nmsgctxt \"IDS_OK\"\nmsgid \"OK\"\n"
                                   "msgstr \"OK\"\n");
    const auto run = hshtab({"build", po, table});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "hshtab: error: SOURCE " + po + " is a PO file, not a text source; hshtab po import " + po +
                           " SOURCE makes the source to build, and nothing is written\n");
    EXPECT_EQ(readFile(table), built);
}

// A host keeps reading the table it has mapped while a build replaces it; where an open
// table cannot be replaced (Windows), the build fails and says so.
TEST_F(Build, ATableInUseIsReplacedSafelyOrNotAtAll) {
    const auto previous = TableWriter().add("IDS_OK", "previous").bytes();
    writeFile(table, previous);
    // The set stays open across the build, and the lookup after it must still give the old text. A
    // build that rewrote the file in place would change the bytes under the mapping.
    const StringSet inUse(table.c_str());
    ASSERT_TRUE(inUse.isLoaded());
    const auto run = hshtab({"build", write("s.txt", "$$IDS_OK=new\n"), table});
    EXPECT_STREQ(inUse.find("IDS_OK"), "previous");
#ifdef _WIN32
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("hshtab: error: "), std::string::npos) << run.err;
    EXPECT_EQ(readFile(table), previous);
#else
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(table), TableWriter().add("IDS_OK", "new").bytes());
#endif
    // Holds on both platforms: a replacement that fails must also remove its temporary.
    EXPECT_EQ(names(), (std::vector<std::string>{"s.txt", "t.hsh"}));
}

}  // namespace
}  // namespace hshtab::testing
