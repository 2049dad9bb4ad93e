// Pseudo-localization: what changes, what stays, and that a pseudo source passes the review.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "catalog/catalog.h"
#include "review/printf_format.h"
#include "review/pseudo.h"
#include "review/translation_review.h"

namespace hshtab::review {
namespace {

// Checks pseudo-localization at two levels. One text at a time, pseudoText swaps letters for
// accented ones, one byte for one byte, adds padding and sets brackets around the part between the
// edges that must keep their place. Whole catalogs go through pseudoSource, whose output is read
// back with readSource and held against its base by reviewTranslation, so the generator and the
// review have to agree on formats, accelerators and endings.
TEST(PseudoText, ReplacesLettersPadsAndBrackets) {
    struct Case { const char* text; int percent; const char* pseudo; };
    // At 40 percent the 6 bytes of "Cancel" get 6 more, a space and five "~"; at 0 only the
    // brackets come. A closing "...", ":" or line break stays outside the brackets, so the text
    // still ends as its base does. A lone "&" at the end stays outside too, or it would mark the
    // "]" as accelerator, while a closing "&&" is a literal and stays inside.
    const Case cases[] = {
        {"Cancel", 40, "[\xC7\xE5\xF1\xE7\xE9l ~~~~~]"},
        {"Cancel", 0, "[\xC7\xE5\xF1\xE7\xE9l]"},
        {"&Apply", 40, "[&A\xFE\xFEl\xFD ~~~~~]"},
        {"Save && close", 0, "[\x8A\xE5v\xE9 && \xE7l\xF6\x9A\xE9]"},
        {"%d files", 0, "[%d \x83\xEEl\xE9\x9A]"},
        {"%1$s: %2$ld%%", 0, "[%1$s: %2$ld%%]"},
        {"100% done", 0, "[100% d\xF6\xF1\xE9]"},  // "% d" is a conversion: the text is a format
        {"progress 100%", 0, "[\xFEr\xF6gr\xE9\x9A\x9A 100%]"},
        {"Open...", 0, "[\xD6\xFE\xE9\xF1]..."},
        {"  Name:\n", 0, "  [\xD1\xE5m\xE9]:\n"},
        {"One\r\nTwo", 0, "[\xD6\xF1\xE9\r\nTw\xF6]"},
        {"   ", 40, "   "},
        {"", 40, ""},
        {"caf\xE9", 0, "[\xE7\xE5\x83\xE9]"},
        {"Tom &", 0, "[T\xF6m ]&"},
        {"A && B &&", 0, "[\xC5 && B &&]"},
        // No printf format, but strftime's or a URI's: the letter after a "%" stays.
        {"%H:%M:%S", 0, "[%H:%M:%S]"},
        {"at %I:%M %p on %A", 0, "[\xE5t %I:%M %p \xF6\xF1 %A]"},
        {"Invalid %-encoding", 0, "[\xCE\xF1v\xE5l\xEE\xF0 %-e\xF1\xE7\xF6\xF0\xEE\xF1g]"},  // a format: "%-e" stays
    };
    for (const auto& c : cases) EXPECT_EQ(pseudoText(c.text, c.percent), c.pseudo) << c.text;
}

TEST(PseudoText, ShortTextsGrowMore) {
    const auto growth = [](std::size_t length) {
        // Takes off the two brackets and the text itself, which leaves the padding as a share of
        // the length: 282 bytes for 200 letters give 80 / 200 = 0.4.
        return double(pseudoText(std::string(length, 'x'), 40).size() - 2 - length) / double(length);
    };
    EXPECT_NEAR(growth(8), 1.0, 0.15);
    EXPECT_NEAR(growth(16), 0.8, 0.1);
    EXPECT_NEAR(growth(25), 0.6, 0.05);
    EXPECT_NEAR(growth(200), 0.4, 0.01);
    EXPECT_NEAR(double(pseudoText(std::string(200, 'x'), 100).size() - 202) / 200, 1.0, 0.01);
}

TEST(PseudoSource, KeepsOrderLanguageAndFirstOfDuplicatesAndPassesTheReview) {
    base::FindingList reading;
    const std::string text =
        "$$LS_USPRIMARYLANGUAGE=0x09\n$$LS_PLURALFORMS=nplurals=2; plural=n != 1;\n$$IDS_Z=&Open %s...\n"
        "$$IDS_A=Line\nbreak\n$$IDS_Z=again\n$$IDS_P=%d%%\n";
    const auto base = catalog::readSource(text, "base.txt", reading);
    base::FindingList findings;
    const auto source = pseudoSource(base, findings);
    EXPECT_TRUE(findings.findings().empty());
    // Skips whatever stands before the first entry. IDS_Z stays ahead of IDS_A, and its second
    // value "again" is dropped.
    EXPECT_EQ(source.substr(source.find("$$")),
              "$$LS_USPRIMARYLANGUAGE=0x09\n$$LS_PLURALFORMS=nplurals=2; plural=n != 1;\n$$IDS_Z=[&O\xFE\xE9\xF1 %s ~~~~~~~]...\n"
              "$$IDS_A=[L\xEE\xF1\xE9\nbr\xE9\xE5k ~~~~~~~~~]\n$$IDS_P=[%d%% ~~~]\n");
    EXPECT_EQ(pseudoSource(base, findings), source) << "the same on every run";

    const auto pseudo = catalog::readSource(source, "pseudo.txt", reading);
    base::FindingList review;
    const auto summary = reviewTranslation(base, pseudo, review);
    EXPECT_EQ(summary.errors, 0u);
    EXPECT_EQ(summary.translated, summary.baseKeys);
    ASSERT_EQ(review.findings().size(), 1u);
    EXPECT_EQ(review.findings()[0].code, "language-entry") << "the base's language, kept on purpose";
}

TEST(PseudoSource, RefusesTextsNoSourceHolds) {
    // Built entry by entry, since in a source the "$$" of IDS_PRICE would start a new entry. No
    // line is set, so the finding names just the table and the key.
    catalog::Catalog table("base.hsh");
    for (const auto& [key, value] : {std::pair{"IDS_OK", "OK"}, {"IDS_PRICE", "Price $$5"}, {"IDS_LF", "Line\n"}}) {
        catalog::Entry entry;
        entry.key = key;
        entry.value = value;
        table.add(entry);
    }
    base::FindingList findings;
    pseudoSource(table, findings);
    ASSERT_EQ(findings.findings().size(), 2u);
    EXPECT_EQ(base::format(findings.findings()[0]),
              "base.hsh: error: key 'IDS_PRICE': the pseudo text holds \"$$\", which starts an entry");
    EXPECT_EQ(findings.findings()[1].code, "unwritable-text");
}

}  // namespace
}  // namespace hshtab::review
