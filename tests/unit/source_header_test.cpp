// The header of a source: what it declares, and every malformed line named and ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/source_header.h"

namespace hshtab::catalog {
namespace {

// Each row pairs a whole source text with what readSourceHeader must make of it. notFormats is
// compared as a sequence, so it fixes the order too: a line naming IDS_A and then one naming IDS_B
// IDS_A must give IDS_A, IDS_B, with the repeat dropped and no warning.
struct HeaderCase {
    const char* text;
    // Empty when no code-page line is accepted, whether the header has none or only malformed
    // ones.
    std::optional<int> codePage;
    std::vector<std::string> notFormats;
    std::vector<std::string> warnings;  // "LINE: text" of each finding
};

TEST(SourceHeader, ReadsTheDeclaredFormsAndNamesEveryMalformedLine) {
    const HeaderCase cases[] = {
        {"Texts of MyApp\r\nhshtab: code-page 65001\r\nhshtab: no-c-format IDS_URI\tIDS_TIME\r\n$$IDS_URI=x\n",
         65001, {"IDS_URI", "IDS_TIME"}, {}},
        {"hshtab: no-c-format IDS_A\nhshtab: no-c-format IDS_B IDS_A\n", std::nullopt, {"IDS_A", "IDS_B"}, {}},
        {"$$IDS_A=x\nhshtab: code-page 1250\n", std::nullopt, {}, {}},  // after the first "$$": a text
        {"hshtab: code-page 1250 $$IDS_A=x\n", 1250, {}, {}},
        {"  hshtab: code-page 1250\nHSHTAB: code-page 1250\nhshtab notes\n", std::nullopt, {}, {}},
        {"hshtab: code-page 1250\nhshtab: code-page 1251\n", 1250, {},
         {"2: header line is a second code-page line; the first holds; it is ignored"}},
        {"hshtab: code-page utf-8\nhshtab: code-page 0\nhshtab: code-page 1250 1251\nhshtab: code-page\n",
         std::nullopt, {},
         {"1: header line takes one code page number, such as 1250, or 65001 for UTF-8; it is ignored",
          "2: header line takes one code page number, such as 1250, or 65001 for UTF-8; it is ignored",
          "3: header line takes one code page number, such as 1250, or 65001 for UTF-8; it is ignored",
          "4: header line takes one code page number, such as 1250, or 65001 for UTF-8; it is ignored"}},
        {"hshtab: no-c-format\nhshtab: no-c-format A IDS_OK K\xE9Y\n", std::nullopt, {"IDS_OK"},
         {"1: header line names no key; it is ignored",
          "2: header line names the key 'A', which is shorter than 2 bytes; it is ignored",
          "2: header line names the key 'K\\xe9Y', which holds a byte of 0x80 or above; it is ignored"}},
        {"hshtab: codepage 1250\nhshtab:\n", std::nullopt, {},
         {"1: header line names 'codepage', which the header does not know; it knows code-page N, no-c-format "
          "KEY... and plural-forms RULE; it is ignored",
          "2: header line names nothing; the header knows code-page N, no-c-format KEY... and plural-forms RULE; it "
          "is ignored"}},
    };
    for (const auto& c : cases) {
        // A fresh list for each row, or the warnings of earlier rows would be counted against this
        // one.
        base::FindingList findings;
        const auto header = readSourceHeader(c.text, "s.txt", findings);
        EXPECT_EQ(header.codePage, c.codePage) << c.text;
        EXPECT_EQ(header.notFormats, c.notFormats) << c.text;
        std::vector<std::string> warnings;
        for (const auto& finding : findings.findings()) {
            // Severity and code are the same for all rows here, so they are checked on the spot
            // and only line and text go into the compared list.
            EXPECT_EQ(finding.severity, base::Severity::warning);
            EXPECT_EQ(finding.code, "header-line");
            warnings.push_back(std::to_string(finding.line) + ": " + finding.text);
        }
        // Comparing the whole lists makes a missing, extra or reordered warning fail as well as a
        // wrong text.
        EXPECT_EQ(warnings, c.warnings) << c.text;
    }
}

// The rule of the first plural-forms line that reads travels into the table; one that does not
// read, or that gettext refuses, is an error at its line.
TEST(SourceHeader, ReadsThePluralRuleAndNamesARuleThatDoesNotRead) {
    // The rule is expected byte for byte, without the blanks around it. The findings leave out the
    // wording, so a message can be rephrased without touching these rows.
    struct RuleCase {
        const char* text;
        std::optional<std::string> rule;
        std::vector<std::string> findings;  // "LINE: SEVERITY CODE"
    };
    // A rule can parse and still be refused for what it yields: with nplurals=2 the valid forms
    // are 0 and 1, but n % 3 gives 2 for n=2. An empty plural-forms line, or a second one after a
    // rule that holds, is only a warning.
    const RuleCase cases[] = {
        {"hshtab: plural-forms   nplurals=2; plural=n > 1;  \r\n$$A=b\n", "nplurals=2; plural=n > 1;", {}},
        {"x\nhshtab: plural-forms nplurals=3; plural=n%10==1 ? 0 : n ? 1 : 2;\nhshtab: plural-forms nplurals=1; plural=0;\n",
         "nplurals=3; plural=n%10==1 ? 0 : n ? 1 : 2;", {"3: warning header-line"}},
        {"hshtab: plural-forms nplurals=2; plural=n !! 1;\n", std::nullopt, {"1: error plural-rule"}},
        {"hshtab: plural-forms nplurals=0; plural=0;\n", std::nullopt, {"1: error plural-rule"}},
        {"hshtab: plural-forms nplurals=three; plural=n != 1;\n", std::nullopt, {"1: error plural-rule"}},
        {"hshtab: plural-forms nplurals=2; plural=n % 3;\n", std::nullopt, {"1: error plural-rule"}},   // gives 2
        {"hshtab: plural-forms nplurals=2; plural=5 / n;\n", std::nullopt, {"1: error plural-rule"}},  // n=0
        {"hshtab: plural-forms\n", std::nullopt, {"1: warning header-line"}},
    };
    for (const auto& c : cases) {
        base::FindingList findings;
        const auto header = readSourceHeader(c.text, "s.txt", findings);
        EXPECT_EQ(header.pluralForms, c.rule) << c.text;
        std::vector<std::string> seen;
        for (const auto& finding : findings.findings())
            seen.push_back(std::to_string(finding.line) + ": " +
                           (finding.severity == base::Severity::error ? "error " : "warning ") + std::string(finding.code));
        EXPECT_EQ(seen, c.findings) << c.text;
        // An accepted rule becomes exactly one table entry; a refused or absent one adds none.
        const auto entries = header.tableEntries();
        // Must stop the test on a mismatch, because the next check indexes entries[0].
        ASSERT_EQ(entries.size(), c.rule ? 1u : 0u) << c.text;
        if (c.rule) EXPECT_EQ(entries[0].key + "=" + entries[0].value, "LS_PLURALFORMS=" + *c.rule);
    }
}

// The header has to survive the path through readSource as well as a direct call. The size of 1
// shows that the header line is not taken for an entry, and IDS_URL shows that only the named key
// is exempt.
TEST(SourceHeader, ASourceReadIntoTheEntryModelCarriesItsHeader) {
    base::FindingList findings;
    const auto catalog = readSource("hshtab: no-c-format IDS_URI\n$$IDS_URI=Invalid %-encoding\n", "s.txt", findings);
    EXPECT_TRUE(findings.findings().empty());
    EXPECT_TRUE(catalog.header().isNotFormat("IDS_URI"));
    EXPECT_FALSE(catalog.header().isNotFormat("IDS_URL"));
    EXPECT_EQ(catalog.size(), 1u);
}

}  // namespace
}  // namespace hshtab::catalog
