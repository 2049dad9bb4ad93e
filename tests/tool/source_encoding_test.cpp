// A source saved in UTF-8 for a language of another code page: check, check --against and
// build warn, naming the code page and the conversion; po export refuses it. Sources in
// their code page, pure ASCII and a declared code page pass without a word, unless they
// declare UTF-8 and are not.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

// Sources in several encodings go through check, build, check --against, po export and po
// template, and a list of cases says which of them must be reported, on which line and in what
// words. For a reported source check and build warn and still exit with 0, while the two PO verbs
// fail with 1. A second test takes a source that declares code page 65001 to a PO file and back
// and expects the same bytes. Messages are searched for their parts through this helper.
bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class SourceEncoding : public ::testing::Test {
protected:
    std::string write(const std::string& name, std::string_view text) const {
        writeFile(dir.file(name), text);
        return dir.file(name);
    }
    // Declared before `base`, whose initializer already writes a file into it.
    TempDir dir;
    // Pure ASCII, so a finding about UTF-8 in a review or an export comes from the translation,
    // not from here.
    const std::string base = write("en.txt", "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_APPLY=&Apply\n");
};

// A null `finding` marks a source that must pass, and `line` is then 0 and without meaning.
struct EncodingCase {
    const char* what;
    const char* text;
    int line;             // of the finding
    const char* finding;  // its start after the severity, or null for none
};

TEST_F(SourceEncoding, Utf8ForAnotherCodePageIsNamedByEveryVerbThatReadsSources) {
    const EncodingCase cases[] = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_APPLY=&Pou\xC5\xBE\xC3\xADt\n",
         1, "the source is in UTF-8 (it starts with a byte-order mark), but its texts must be in code page "
         "1250, that of its language 0x05 (cs), or the program shows them garbled; convert it with `tail -c +4 "},
        {"UTF-8 without a mark", "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_APPLY=&Pou\xC5\xBE\xC3\xADt\n",
         2, "the source is in UTF-8 (its bytes form UTF-8), but its texts must be in code page 1250, that of its language 0x05 (cs)"},
        {"UTF-8 without a language entry: English", "$$IDS_APPLY=&Apply \xC2\xA9\n",
         1, "the source is in UTF-8 (its bytes form UTF-8), but its texts must be in code page 1252, that of English, since it has no LS_USPRIMARYLANGUAGE entry"},
        // A declared code page is taken at its word: Czech "\xC3\xA1" is two characters of 1250
        // that form one of UTF-8.
        {"UTF-8 bytes under a declared code page", "hshtab: code-page 1250\n$$IDS_APPLY=&Pou\xC5\xBE\xC3\xADt\n", 0,
         nullptr},
        {"Windows-1250", "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_APPLY=&Pou\x9E\xEDt\n", 0, nullptr},
        {"pure ASCII", "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_APPLY=&Apply\n", 0, nullptr},
        {"UTF-8 declared", "hshtab: code-page 65001\n$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_APPLY=&Pou\xC5\xBE\xC3\xADt\n",
         0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto source = write("cs.txt", c.text);
        const std::string at = source + ":" + std::to_string(c.line) + ": ";
        const std::string expected = at + "warning: " + (c.finding ? c.finding : "");
        const auto check = hshtab({"check", source});
        EXPECT_EQ(check.status, 0);
        const auto build = hshtab({"build", source, dir.file("cs.hsh")});
        EXPECT_EQ(build.status, 0);
        const auto review = hshtab({"check", "--against", base, source});
        const auto exported = hshtab({"po", "export", base, source, dir.file("cs.po")});
        const auto pot = hshtab({"po", "template", source, dir.file("cs.pot")});
        if (!c.finding) {
            EXPECT_EQ(check.err, "");
            EXPECT_EQ(build.err, "");
            EXPECT_FALSE(holds(review.err, "UTF-8")) << review.err;
            EXPECT_EQ(exported.status, 0) << exported.err;
            EXPECT_EQ(pot.status, 0) << pot.err;
            continue;
        }
        EXPECT_TRUE(holds(check.err, expected)) << check.err;
        EXPECT_TRUE(holds(check.out, "1 warning")) << check.out;
        EXPECT_TRUE(holds(check.err, "iconv -f UTF-8 -t CP")) << check.err;
        EXPECT_TRUE(holds(build.err, expected)) << build.err;
        EXPECT_TRUE(holds(review.err, expected)) << review.err;
        EXPECT_EQ(exported.status, 1);
        EXPECT_EQ(pot.status, 1);
        EXPECT_TRUE(holds(pot.err, at + "error: " + c.finding)) << pot.err;
    }
}

// Declared UTF-8 and not: an error at the line of the first byte that is not, for check and
// build, which writes nothing.
TEST_F(SourceEncoding, ADeclaredUtf8SourceThatIsNotIsAnErrorAtItsLine) {
    const auto source = write("cs.txt", "hshtab: code-page 65001\n$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_OK=Ano\n"
                                        "$$IDS_CAFE=Kav\xE1rna \xE9\n");
    const std::string expected = source + ":4: error: the header declares `hshtab: code-page 65001`, but byte 0xE1 is "
                                          "not UTF-8; the program would show it garbled; if the source is in code page "
                                          "1250, that of its language 0x05 (cs), convert it with `iconv -f CP1250 -t "
                                          "UTF-8 " + source + " > " + source + ".utf8`\n";
    const auto check = hshtab({"check", source});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, expected);
    const auto table = write("cs.hsh", "");
    std::filesystem::remove(table);
    const auto build = hshtab({"build", source, table});
    EXPECT_EQ(build.status, 1);
    EXPECT_EQ(build.err, expected + "hshtab: error: no table written, " + table + " is left as it was\n");
    EXPECT_FALSE(std::filesystem::exists(table));
}

// Czech "\xC4\x82\xCB\x87" is 0xC3 0xA1 in code page 1250, which UTF-8 reads as one
// character: po import declares the code page, and check and build take the source as it is.
TEST_F(SourceEncoding, AnImportWhoseBytesLookLikeUtf8DeclaresItsCodePage) {
    const auto po = write("cs.po", "msgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n"
                                   "\nmsgctxt \"IDS_ODD\"\nmsgid \"Odd\"\nmsgstr \"\xC4\x82\xCB\x87\"\n");
    const auto source = dir.file("cs.txt");
    ASSERT_EQ(hshtab({"po", "import", po, source}).status, 0);
    EXPECT_EQ(readFile(source), toBytes("hshtab: code-page 1250\n$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_ODD=\xC3\xA1\n"));
    const auto check = hshtab({"check", source});
    EXPECT_EQ(check.err, "");
    const auto build = hshtab({"build", source, dir.file("cs.hsh")});
    EXPECT_EQ(build.status, 0);
    EXPECT_EQ(build.err, "");

    // Texts whose bytes cannot be UTF-8 need no such line.
    writeFile(po, "msgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n\nmsgctxt \"IDS_OK\"\nmsgid \"OK\"\nmsgstr \"\xC5\xA0" "ek\"\n");
    ASSERT_EQ(hshtab({"po", "import", po, source}).status, 0);
    EXPECT_EQ(readFile(source), toBytes("$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_OK=\x8A\x65k\n"));
}

// The UTF-8 source's texts, as a PO file and back, stay UTF-8 when the source says so.
TEST_F(SourceEncoding, ADeclaredUtf8SourceTravelsThroughPoAsUtf8) {
    const std::string text = "hshtab: code-page 65001\n$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_APPLY=&Pou\xC5\xBE\xC3\xADt\n";
    const auto source = write("cs.txt", text);
    const auto po = dir.file("cs.po");
    const auto exported = hshtab({"po", "export", base, source, po});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const auto written = readFile(po);
    const std::string poText(written.begin(), written.end());
    // Export records the code page twice, in this comment line and in the field checked next. The
    // end of the test drops the field and imports with the comment line alone.
    EXPECT_TRUE(holds(poText, "# hshtab: code-page 65001\n")) << poText;
    EXPECT_TRUE(holds(poText, "\"X-Hshtab-Code-Page: 65001\\n\"")) << poText;
    EXPECT_TRUE(holds(poText, "msgstr \"&Pou\xC5\xBE\xC3\xADt\"")) << poText;
    const auto back = dir.file("back.txt");
    const auto imported = hshtab({"po", "import", po, back});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // Byte for byte, so import has to restore the header line, the language entry and the order of
    // both.
    EXPECT_EQ(readFile(back), toBytes(text));

    // Without the field export writes, the header line alone still names the code page.
    writeFile(po, "# hshtab: code-page 65001\nmsgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n"
                  "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgctxt \"IDS_APPLY\"\nmsgid \"&Apply\"\n"
                  "msgstr \"&Pou\xC5\xBE\xC3\xADt\"\n");
    const auto header = hshtab({"po", "import", po, "-"});
    ASSERT_EQ(header.status, 0) << header.err;
    // This PO file holds no language number: `Language: cs` has to come back as
    // `$$LS_USPRIMARYLANGUAGE=0x05`.
    EXPECT_EQ(header.out, text);
}

}  // namespace
}  // namespace hshtab::testing
