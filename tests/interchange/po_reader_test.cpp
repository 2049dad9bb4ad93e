// Reading PO files into messages, the faults that stop a read, and what the writer writes
// read back as it was.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/finding.h"
#include "interchange/po_reader.h"
#include "interchange/po_writer.h"

namespace hshtab::interchange {
namespace {

// PO text goes through readPo, and the tests check the messages it returns or the single finding
// it leaves when it stops. Hand-written inputs pin down fields, line numbers, escapes, charsets
// and error codes. Generated messages go through PoWriter and back, and must return unchanged in
// the fields compared. The last test damages a small written file at each position and checks only
// that the read ends in success or in one error. The header below is shared by tests that need a
// valid UTF-8 start.
const char kHeader[] =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Language: cs\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n";

TEST(PoReader, ReadsMessagesWithTheirCommentsLinesAndJoinedStrings) {
    std::string text = "# header comment\n";
    text += kHeader;
    text += "\n"
                             "# translator\n"
                             "#. extracted\n"
                             "#: a.txt:3 b.txt:4\n"
                             "#, fuzzy, c-format\n"
                             "#| msgid \"old\"\n"
                             "msgctxt \"IDS_A\"\n"
                             "msgid \"one\\n\"\n"
                             "\"two\"\n"
                             "msgstr \"\"\n"
                             "\"jedna\\n\" \"dv\\u0011\"\n";
    base::FindingList findings;
    // "\u" is no escape of PO: the read stops at its line.
    EXPECT_FALSE(readPo(text, "t.po", findings));
    ASSERT_EQ(findings.findings().size(), 1u);
    EXPECT_EQ(base::format(findings.findings()[0]), "t.po:16: error: unknown escape sequence");

    // The cut falls just before the bad escape, inside an open string, so the text appended next
    // has to finish and close it.
    std::string good = text.substr(0, text.find("\\u0011"));
    // The four escapes give a tab, a quote, "A" (octal 101 is 65) and "B" (hex 42 is 66), the end
    // of the value expected below.
    good += "\\t\\\"\\101\\x42\"\n"
            "\n#~ msgctxt \"OLD\"\n#~ msgid \"\"\n#~ msgstr \"gone\"\n"
                             "msgid \"apple\"\nmsgid_plural \"apples\"\nmsgstr[0] \"jablko\"\nmsgstr[1] \"jablka\"\n";
    // The list still holds the error of the first read, so success shows in the returned value,
    // not in an empty list.
    const auto po = readPo(good, "t.po", findings);
    ASSERT_TRUE(po) << base::format(findings.findings().back());
    ASSERT_TRUE(po->header);
    EXPECT_EQ(po->header->translatorComments, std::vector<std::string>{"header comment"});
    // Field names match without regard to case: the header spells it "Language".
    EXPECT_EQ(po->headerField("language"), "cs");
    EXPECT_EQ(po->headerField("X-Missing"), "");
    // The header entry is kept apart in po->header, so the three messages are IDS_A, the obsolete
    // one and the plural one.
    ASSERT_EQ(po->messages.size(), 3u);
    const auto& a = po->messages[0];
    EXPECT_TRUE(a.hasContext);
    EXPECT_EQ(a.key, "IDS_A");
    EXPECT_EQ(a.msgid, "one\ntwo");
    EXPECT_EQ(a.value, "jedna\ndv\t\"AB");
    // A message's line is that of its first keyword, here msgctxt, not that of the comments above
    // it.
    EXPECT_EQ(a.line, 12u);
    EXPECT_EQ(a.msgidLine, 13u);
    EXPECT_EQ(a.msgstrLine, 15u);
    EXPECT_EQ(a.translatorComments, std::vector<std::string>{"translator"});
    EXPECT_EQ(a.extractedComments, std::vector<std::string>{"extracted"});
    EXPECT_EQ(a.references, (std::vector<std::string>{"a.txt:3", "b.txt:4"}));
    EXPECT_EQ(a.flags, (std::vector<std::string>{"fuzzy", "c-format"}));
    EXPECT_TRUE(a.isFuzzy());
    EXPECT_TRUE(po->messages[1].obsolete);
    EXPECT_EQ(po->messages[1].value, "gone");
    EXPECT_TRUE(po->messages[2].plural);
    EXPECT_FALSE(po->messages[2].hasContext);
    // For a plural message, value holds the text of msgstr[0].
    EXPECT_EQ(po->messages[2].value, "jablko");
}

// The escapes gettext's msgfmt reads, and the white space between a keyword and its string:
// a vertical tab or form feed is blank there, as for msgfmt.
TEST(PoReader, ReadsEveryEscapeOfCAndVerticalTabsAsBlanks) {
    // Octal 13 and hex 0b are both 11, the vertical tab, so each numeric form must agree with
    // "\v".
    const std::pair<const char*, std::string> escapes[] = {
        {"\\n", "\n"},  {"\\t", "\t"},  {"\\r", "\r"},  {"\\a", "\a"},   {"\\b", "\b"},
        {"\\f", "\f"},  {"\\v", "\v"},  {"\\\\", "\\"}, {"\\\"", "\""},
        {"\\13", "\v"}, {"\\x0b", "\v"}, {"\\101", "A"},
    };
    for (const auto& [written, meant] : escapes) {
        // The ">" after the escape is no digit in either base, so it ends a numeric escape;
        // together the brackets also show that nothing around the escape is lost.
        const std::string text = std::string(kHeader) + "\nmsgctxt \"K\"\nmsgid \"x\"\nmsgstr\v\f \"<" + written + ">\"\n";
        base::FindingList findings;
        const auto po = readPo(text, "t.po", findings);
        ASSERT_TRUE(po) << written << ": " << base::format(findings.findings().back());
        ASSERT_EQ(po->messages.size(), 1u) << written;
        EXPECT_EQ(po->messages[0].value, "<" + meant + ">") << written;
    }
}

TEST(PoReader, StopsAtTheFirstFaultWithItsLine) {
    struct Case {
        const char* text;
        // Null where only the code is compared, as for the charset the converter does not know.
        const char* says;
        std::string_view code;
    };
    const Case cases[] = {
        {"msgctxt \"K\"\nmsgid \"a\nmsgstr \"\"\n", "t.po:2: error: unterminated string", "po-unterminated-string"},
        {"msgid \"a\\q\"\nmsgstr \"\"\n", "t.po:1: error: unknown escape sequence", "po-unknown-escape"},
        {"\n\nmsgstr \"x\"\n", "t.po:3: error: msgstr without msgid", "po-msgstr-without-msgid"},
        {"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n", "t.po:1: error: msgid without msgstr", "po-msgid-without-msgstr"},
        {"msgid \"a\"\n", "t.po:1: error: msgid without msgstr", "po-msgid-without-msgstr"},
        {"msgid \"a\"\nmsgstr\n\n", "t.po:2: error: keyword without a string", "po-syntax"},
        {"msgid \"a\"\nmsgstr \"\"\n\"stray\"\n#, fuzzy\n\"x\"\n", "t.po:5: error: string without a keyword", "po-syntax"},
        {"msgid \"a\"\nmsgtext \"\"\n", "t.po:2: error: unknown keyword", "po-unknown-keyword"},
        {"msgid \"a\"\nmsgstr \"\xC3\x28\"\n", "t.po:2: error: invalid UTF-8 (a byte 0xc3), though the header names no other charset",
         "po-invalid-utf8"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=NO-SUCH-SET\\n\"\n", nullptr, "po-unknown-charset"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CP932\\n\"\n\nmsgid \"a\"\nmsgstr \"\x81\"\n",
         "t.po:5: error: not valid CP932 text, as the header says it is", "po-bad-charset-text"},
    };
    for (const auto& c : cases) {
        base::FindingList findings;
        EXPECT_FALSE(readPo(c.text, "t.po", findings)) << c.text;
        ASSERT_EQ(findings.findings().size(), 1u) << c.text;
        const auto& finding = findings.findings()[0];
        EXPECT_EQ(finding.code, c.code) << c.text;
        if (c.says) {
            EXPECT_EQ(base::format(finding), c.says);
        }
        EXPECT_EQ(finding.severity, base::Severity::error);
    }
}

TEST(PoReader, ConvertsAHeaderCharsetToUtf8) {
    const std::string text =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=windows-1250\\n\"\n\n"
        "msgctxt \"IDS_A\"\nmsgid \"Apply\"\nmsgstr \"&Pou\x9E\xED\x74\"\n";
    base::FindingList findings;
    const auto po = readPo(text, "t.po", findings);
    ASSERT_TRUE(po) << base::format(findings.findings().at(0));
    ASSERT_EQ(po->messages.size(), 1u);
    // In Windows-1250 the byte 0x9E is U+017E and 0xED is U+00ED, which become C5 BE and C3 AD.
    // The charset comes from the header, so it has to be known before this message's text is
    // converted.
    EXPECT_EQ(po->messages[0].value, "&Pou\xC5\xBE\xC3\xADt");
}

// Messages over an alphabet of what needs escaping, line breaks in every place, comments.
PoMessage generatedMessage(std::mt19937& random, int index) {
    const std::string bytes = "ab \"\\\n\t\r\x01\xC3\xA9";
    auto pick = [&](std::size_t most) {
        std::string text;
        const auto length = std::uniform_int_distribution<std::size_t>(0, most)(random);
        // A two-byte character may take the text one byte past the chosen length, which is why
        // this is a loop on size and not a fixed number of picks.
        while (text.size() < length) {
            // The range stops at size - 2, index 9, which is 0xC3. Its continuation byte at index
            // 10 is never drawn alone, so the text stays valid UTF-8.
            const auto at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 2)(random);
            if (bytes[at] == '\xC3')
                text += "\xC3\xA9";
            else
                text += bytes[at];
        }
        return text;
    };
    PoMessage message;
    message.hasContext = index % 5 != 0;
    message.key = std::string("K").append(std::to_string(index));
    // The index keeps msgid from being empty: an empty msgid without a context is the header entry
    // in PO.
    message.msgid = pick(12) + std::to_string(index);
    message.value = pick(12);
    message.obsolete = index % 7 == 3;
    // An empty comment line is generated on purpose, since a bare "#" must come back as an empty
    // comment and not vanish.
    if (index % 3 == 0) message.translatorComments = {pick(4) == "" ? "" : "note"};
    if (index % 2 == 0) message.references = {std::string("base.txt:").append(std::to_string(index))};
    if (index % 4 == 1) message.flags = {"fuzzy", "c-format"};
    return message;
}

TEST(PoWriter, WritesWhatTheReaderReadsBack) {
    // The fixed seed repeats the same messages on each run with the same standard library, so the
    // index printed on a failure can be looked up again.
    std::mt19937 random(20261224);
    PoWriter writer;
    writer.header({"first", "", "third"}, {{"Language", "ja"}, {"Content-Type", "text/plain; charset=UTF-8"}});
    std::vector<PoMessage> written;
    for (int i = 0; i < 200; ++i) {
        written.push_back(generatedMessage(random, i));
        writer.message(written.back());
    }
    base::FindingList findings;
    const auto po = readPo(writer.text(), "w.po", findings);
    ASSERT_TRUE(po) << base::format(findings.findings().at(0));
    EXPECT_EQ(po->header->translatorComments, (std::vector<std::string>{"first", "", "third"}));
    EXPECT_EQ(po->headerField("Language"), "ja");
    // This has to stop the test on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(po->messages.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const auto& a = written[i];
        const auto& b = po->messages[i];
        EXPECT_EQ(b.hasContext, a.hasContext) << i;
        // Every fifth message has a key set but no context to write it in, so its key is not
        // expected back.
        if (a.hasContext) {
            EXPECT_EQ(b.key, a.key) << i;
        }
        EXPECT_EQ(b.msgid, a.msgid) << i;
        EXPECT_EQ(b.value, a.value) << i;
        EXPECT_EQ(b.obsolete, a.obsolete) << i;
        EXPECT_EQ(b.translatorComments, a.translatorComments) << i;
        EXPECT_EQ(b.references, a.references) << i;
        EXPECT_EQ(b.flags, a.flags) << i;
    }
}

}  // namespace
}  // namespace hshtab::interchange

namespace hshtab::interchange {
namespace {

// Every truncation of a small PO file, and every byte replaced by each byte that means
// something to the lexer: a read either succeeds or stops with exactly one error.
TEST(PoReader, EveryCutAndReplacedByteGivesMessagesOrOneError) {
    PoWriter writer;
    writer.header({"note"}, {{"Language", "cs"}, {"Content-Type", "text/plain; charset=UTF-8"}});
    PoMessage message;
    message.hasContext = true;
    message.key = "IDS_A";
    // The trailing backslash is written as an escape directly before the closing quote, so a
    // change there can turn the end of the string into an escaped quote.
    message.msgid = "two\nlines \"q\" \\";
    // The "d" is written as \x64 because a plain d is a hex digit and would be read as part of
    // \xA1.
    message.value = "dv\xC4\x9B\nř\xC3\xA1\x64ky";
    message.flags = {"fuzzy"};
    writer.message(message);
    // The second copy is obsolete, so cuts and replacements also fall on that form of entry.
    message.obsolete = true;
    writer.message(message);
    const std::string text = writer.text();
    auto expectOneOutcome = [](const std::string& variant, const std::string& what) {
        base::FindingList findings;
        const auto po = readPo(variant, "v.po", findings);
        // Both directions are checked: success must leave no finding, and failure must leave one,
        // neither none nor several.
        EXPECT_EQ(findings.findings().size(), po ? 0u : 1u) << what;
    };
    // The bounds include 0, the empty text, and the full size, the undamaged one.
    for (std::size_t length = 0; length <= text.size(); ++length)
        expectOneOutcome(text.substr(0, length), "cut at " + std::to_string(length));
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (const char replacement : {'"', '\\', '\n', '#', '~', '[', '\x80', 'x'}) {
            std::string variant = text;
            // Each variant starts from a fresh copy, so only one byte differs; where the
            // replacement equals the original byte the text is unchanged, and the same condition
            // still holds.
            variant[at] = replacement;
            expectOneOutcome(variant, "byte " + std::to_string(at));
        }
    }
}

}  // namespace
}  // namespace hshtab::interchange
