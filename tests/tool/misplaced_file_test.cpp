// Files given in the wrong place, in every verb: each named for what it is, with the command
// that makes or takes it, exit 2, and nothing written.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

// Gives verbs a file of the wrong kind and checks that the message names the kind, the role it was
// given in and the command to run instead. SetUp writes one file of each kind, a text source in
// two languages among them, and builds the table from the English one. One table of cases holds
// the refusals, and a second test runs the same files where they belong, so that a check grown too
// strict fails as well.
class MisplacedFile : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(base, "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_A=Open\n");
        // The Czech word is in single bytes here and in UTF-8 in the PO file below, as each format
        // is usually stored; the export case names code page 1250 for it.
        writeFile(source, "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_A=Otev\xF8\xEDt\n");
        writeFile(po, "msgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n\nmsgctxt \"IDS_A\"\nmsgid \"Open\"\nmsgstr \"Otev\xC5\x99\xC3\xADt\"\n");
        writeFile(program, "puts(getString(texts, \"IDS_A\"));\n");
        // The table comes from the build verb itself, so a failed build ends the test here rather
        // than in misleading messages later.
        ASSERT_EQ(hshtab({"build", base, table}).status, 0);
    }
    TempDir dir;
    // `output` is only a path: SetUp never creates it, so if it exists after a run, the verb wrote
    // it.
    const std::string base = dir.file("en.txt"), source = dir.file("cs.txt"), po = dir.file("cs.po"),
                      table = dir.file("en.hsh"), program = dir.file("main.cpp"), output = dir.file("out");
};

TEST_F(MisplacedFile, IsNamedForWhatItIsWithTheCommandToRun) {
    const std::string poAsSource = " is a PO file, not a text source or a string table; hshtab po import " + po +
                                   " SOURCE makes its source\n";
    const std::string sourceAsTable = " is a text source, not a string table; hshtab build " + source + " TABLE makes its table\n";
    // The word before the path is the operand's role in that verb, such as BASE or TRANSLATION;
    // check with a single file has none.
    const struct {
        std::vector<std::string> arguments;
        std::string message;  // after "hshtab: error: "
    } cases[] = {
        {{"check", po}, po + poAsSource},
        {{"check", "--against", po, source}, "BASE " + po + poAsSource},
        {{"check", "--against", base, po}, "TRANSLATION " + po + poAsSource},
        {{"po", "template", po, output}, "BASE " + po + poAsSource},
        {{"po", "export", "--codepage", "1250", base, po, output}, "TRANSLATION " + po + poAsSource},
        {{"po", "import", source, output},
         "PO " + source + " is a text source, not a PO file; hshtab po export BASE " + source +
             " PO makes its PO file, hshtab po template " + source + " POT a template\n"},
        {{"pseudo", po, output}, "BASE " + po + poAsSource},
        {{"dump", source}, "TABLE " + source + sourceAsTable},
        {{"stats", po},
         "TABLE " + po + " is a PO file, not a string table; hshtab po import " + po +
             " SOURCE makes its source, and hshtab build SOURCE TABLE its table\n"},
        {{"get", source, "IDS_A"}, "TABLE " + source + sourceAsTable},
        {{"get", "IDS_A", table},
         "TABLE IDS_A is no file, while KEY " + table + " is a string table; the order is hshtab get TABLE KEY...: "
         "hshtab get " + table + " IDS_A\n"},
        {{"extract", "--base", program, base},
         "BASE " + program + " is a program's source, not a text source or a string table; the order is hshtab "
         "extract --base BASE FILE...\nhshtab: error: FILE " + base + " is a text source, not a program's source or "
         "resource script; a base of keys is given as --base: hshtab extract --base " + base + " FILE...\n"},
        {{"extract", "--base", po, program}, "BASE " + po + poAsSource},
        {{"extract", table},
         "FILE " + table + " is a string table, not a program's source or resource script; a base of keys is given "
         "as --base: hshtab extract --base " + table + " FILE...\n"},
    };
    for (const auto& c : cases) {
        const auto run = hshtab(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments[0] << " " << c.arguments[1];
        // The whole error text is compared. Only the first prefix is added here, so the extract
        // case with two misplaced files carries its second `hshtab: error: ` inside its message.
        EXPECT_EQ(run.err, "hshtab: error: " + c.message);
        EXPECT_EQ(run.out, "");
        // Checked after each case, so a file left behind is laid to the verb that wrote it.
        EXPECT_FALSE(std::filesystem::exists(output)) << c.arguments[0] << " " << c.arguments[1];
    }
}

// What belongs there still passes, a table where a source or a table may stand included.
TEST_F(MisplacedFile, FilesInTheirPlacePass) {
    // The first list spells out its type because the inner braces have none of their own to
    // deduce. The second hshtab call below runs only on failure, when the message is put together.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"check", "--against", table, source}, {"extract", "--base", table, program},
          {"get", table, "IDS_A"}, {"pseudo", table, output}})
        EXPECT_EQ(hshtab(arguments).status, 0) << arguments[0] << hshtab(arguments).err;
}

}  // namespace
}  // namespace hshtab::testing
