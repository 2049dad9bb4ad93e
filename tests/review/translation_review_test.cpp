// The review of a translation against its base: each check catching its fault and passing
// its clean case, the counts of the summary, and where findings stand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalog/catalog.h"
#include "review/translation_review.h"

namespace hshtab::review {
namespace {

using base::Finding;
using base::Severity;

// Holds what one run of reviewTranslation gives, so that tests can compare counts, codes and whole
// messages. Most tests pass two source texts to review(), which reads both into catalogs, reviews
// the second against the first and formats the findings in the order they were reported; codes()
// reduces them to their codes where the wording does not matter. Tests that need a chosen code
// page, or entries without lines, call checkText or reviewTranslation directly. The expected
// messages contain line numbers, so adding or moving an entry in a test's source text changes
// them.
struct Review {
    ReviewSummary summary;
    base::FindingList findings;
    std::vector<std::string> lines;  // each finding formatted, as stderr shows it
};

Review review(std::string_view base, std::string_view translation, ReviewOptions options = {}) {
    Review result;
    // Collects the findings of readSource apart from those of the review and is then dropped, so a
    // test that expects no lines says nothing about how its sources were read.
    base::FindingList reading;
    const auto baseCatalog = catalog::readSource(base, "base.txt", reading);
    const auto translationCatalog = catalog::readSource(translation, "cz.txt", reading);
    result.summary = reviewTranslation(baseCatalog, translationCatalog, result.findings, options);
    for (const auto& finding : result.findings.findings()) result.lines.push_back(base::format(finding));
    return result;
}

std::vector<std::string_view> codes(const Review& r) {
    std::vector<std::string_view> result;
    for (const auto& finding : r.findings.findings()) result.push_back(finding.code);
    return result;
}

constexpr const char* kCzech = "$$LS_USPRIMARYLANGUAGE=0x05\n";
constexpr const char* kEnglish = "$$LS_USPRIMARYLANGUAGE=0x09\n";

// One text against its base text: the code of the one finding, or "" for none.
TEST(TextCheck, EachCheckCatchesItsFaultAndPassesItsCleanCase) {
    struct Case { const char* base; const char* translation; std::string_view code; };
    // Numbered conversions are matched by argument, so "%2$d z %1$s" fits "%1$s of %2$d", while
    // the same swap without numbers is a mismatch. "Progress: 100%" is no format, so even a "%d"
    // in its translation passes. "%n" is reported although the base has it too, and so are two
    // accelerator marks. CR LF equals LF, and \x85 equals "...". Letters such as "d" and "e" after
    // an escape are written as \x64\x65, because a hex escape takes in every hex digit that
    // follows it.
    const Case cases[] = {
        {"%d files", "%d soubor\xf9", ""},
        {"%d files", "%s soubor\xf9", "format-mismatch"},
        {"%s of %d", "%d z %s", "format-mismatch"},
        {"%1$s of %2$d", "%2$d z %1$s", ""},
        {"%d files", "soubory", "format-mismatch"},
        {"%d files", "%d soubor\xf9 %", "format-mismatch"},
        {"Progress: 100%", "Pr\xf9\x62\xec\x68: 100 %", ""},
        {"Progress: 100%", "Pr\xf9\x62\xec\x68: %d", ""},
        {"%d of %d%n", "%d z %d%n", "format-n"},
        {"Done", "Hotovo%n", "format-n"},
        {"%d%%", "%d %%", ""},
        {"&Apply", "&Pou\x9e\xedt", ""},
        {"&Apply", "Pou\x9e\xedt", "accelerator"},
        {"&Apply", "&Pou&\x9e\xedt", "accelerator"},
        {"&Save && close", "&Ulo\x9eit a zav\xf8\xedt", ""},
        {"Save && close", "Ulo\x9eit && zav\xf8\xedt", ""},
        {"&A && &B", "&A && &B", "accelerator"},
        {" Name", " Jm\xe9no", ""},
        {" Name", "Jm\xe9no", "whitespace"},
        {"Name", "Jm\xe9no ", "whitespace"},
        {"Line\nbreak", "\xd8\xe1\x64\x65k\r\nzlom", ""},
        {"Line\nbreak", "\xd8\xe1\x64\x65k zlom", "line-breaks"},
        {"One", "Jedna\n\nDv\xec", "line-breaks"},
        {"Open...", "Otev\xf8\xedt...", ""},
        {"Open...", "Otev\xf8\xedt\x85", ""},
        {"Open...", "Otev\xf8\xedt", "ellipsis"},
        {"Open", "Otev\xf8\xedt...", "ellipsis"},
        {"&Language:", "&Jazyk:", ""},
        {"&Language:", "&Jazyk", "colon"},
        {"Language", "Jazyk :", "colon"},
    };
    for (const auto& c : cases) {
        const auto r = review(std::string(kEnglish) + "$$K1=" + c.base + "\n",
                              std::string(kCzech) + "$$K1=" + c.translation + "\n");
        const auto found = codes(r);
        // front() is evaluated only when the expectation fails, as googletest builds the streamed
        // message just then; on success the list is empty and has no front. The else belongs to
        // the outer if, since the macros are written to allow this without braces.
        if (c.code.empty()) EXPECT_TRUE(found.empty()) << c.base << " / " << c.translation << ": " << r.lines.front();
        else EXPECT_EQ(found, std::vector<std::string_view>{c.code}) << c.base << " / " << c.translation;
    }
}

// Endings read in the code page of each text, from texts of real catalogs: a trail byte of a
// double-byte character is no ellipsis ("\x83\x85" is the last letter of "バックスラッシュ"),
// and CJK texts end in their own ellipsis and full-width colon.
TEST(TextCheck, EndingsAreReadInTheCodePageOfTheirText) {
    struct Case { const char* base; const char* translation; int codePage; std::string_view code; };
    // The same last byte can mean different things: \x85 is the ellipsis in code page 1251, but in
    // 932 it is the second half of \x83\x85, and in UTF-8 the end of the three bytes \xE3\x80\x85.
    // Equally \xA1\xA6 is the ellipsis in 949 and \xA1\xAD in 936. "Continue" against a text that
    // ends in \xA1\xAD shows that the ellipsis is recognized, not just tolerated.
    const Case cases[] = {
        {"Trailing backslash", "\x8FI\x92[\x82\xCC\x83o\x83\x62\x83N\x83X\x83\x89\x83\x62\x83V\x83\x85", 932, ""},
        {"Saving...", "\x95\xDB\x91\xB6\x81\x63", 932, ""},
        {"Finished:", "\x8FI\x97\xB9\x81\x46", 932, ""},
        {"  Candidate:", "  \xBA\xF2\xD1\xA1\xA3\xBA", 936, ""},
        {"Continue...", "\xBE\x41\xD0\xD0\xA1\xAD", 936, ""},
        {"Continue", "\xBE\x41\xD0\xD0\xA1\xAD", 936, "ellipsis"},
        {"Saving...", "\xC0\xFA\xC0\xE5\xA1\xA6", 949, ""},
        {"Name:", "\xA6W\xAB\x65\xA1G", 950, ""},
        {"Name", "\xA6W\xAB\x65\xA1G", 950, "colon"},
        {"Correcting dependencies...", "\xC8\xF1\xEF\xF0\xE0\xE2\xEB\xE5\xED\xE8\xE5\x85", 1251, ""},
        {"People", "\xE4\xBA\xBA\xE3\x80\x85", 65001, ""},
        {"Candidate:", "\xE5\x80\x99\xE9\x80\x89\xEF\xBC\x9A", 65001, ""},
    };
    for (const auto& c : cases) {
        const catalog::Entry base{"K1", c.base, 1}, translation{"K1", c.translation, 1};
        base::FindingList findings;
        // Called directly, so that the code page is given rather than found from a language entry.
        // The pair holds the base's page first, 1252 for these plain ASCII texts, and then the
        // translation's.
        checkText(base, translation, "t.txt", findings, "base.txt", FormatCheck::compare, {1252, c.codePage});
        std::vector<std::string_view> found;
        for (const auto& finding : findings.findings()) found.push_back(finding.code);
        if (c.code.empty()) EXPECT_TRUE(found.empty()) << c.base << " in " << c.codePage << ": " << found.front();
        else EXPECT_EQ(found, std::vector<std::string_view>{c.code}) << c.base << " in " << c.codePage;
    }
}

TEST(TextCheck, FindingsStandAtTheTranslationAndNameTheBaseLine) {
    const auto r = review(std::string(kEnglish) + "$$IDS_COUNT=%d files\n$$IDS_APPLY=&Apply\n",
                          std::string(kCzech) + "\n$$IDS_APPLY=Pou\x9e\xedt\n$$IDS_COUNT=%s soubor\xf9\n");
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "cz.txt:3: warning: key 'IDS_APPLY': 0 accelerator marks here, 1 in base.txt:3 "
                           "(\"&&\" is a literal \"&\")",
                           "cz.txt:4: error: key 'IDS_COUNT': printf conversions differ from base.txt:2: "
                           "argument 1 is 'string' here, 'int' in the base",
                       }));
    EXPECT_EQ(r.summary.errors, 1u);
    EXPECT_EQ(r.summary.warnings, 1u);
}

TEST(TranslationReview, CountsMissingObsoleteAndUntranslatedKeys) {
    // Each key takes another path: IDS_OK equals its base and contains letters, so it is
    // untranslated; IDS_DASH is equal too but has no letter to translate, so it counts as
    // translated. IDS_APPLY and IDS_GONE are missing and IDS_OLD is obsolete. The missing keys
    // come last, in the base's order and without a line, as the translation has none for them.
    const auto r = review(std::string(kEnglish) +
                              "$$IDS_OK=OK\n$$IDS_HELP=Help\n$$IDS_APPLY=Apply\n$$IDS_DASH=--\n$$IDS_GONE=Gone\n",
                          std::string(kCzech) + "$$IDS_OK=OK\n$$IDS_HELP=N\xe1pov\xec\x64\x61\n$$IDS_DASH=--\n"
                                                "$$IDS_OLD=Star\xfd\n",
                          {.listUntranslated = true, .codePages = {}});
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "cz.txt:2: note: key 'IDS_OK' is untranslated: 'OK'",
                           "cz.txt:5: warning: key 'IDS_OLD' is not in base.txt (obsolete)",
                           "cz.txt: error: key 'IDS_APPLY' of base.txt:4 is missing; the user would see the key itself",
                           "cz.txt: error: key 'IDS_GONE' of base.txt:6 is missing; the user would see the key itself",
                       }));
    const auto& s = r.summary;
    // The base's texts divide into 2 translated, 1 untranslated and 2 missing; the obsolete key is
    // outside this sum. The note about IDS_OK adds to neither errors nor warnings.
    EXPECT_EQ(s.baseKeys, 5u) << "texts only: the language entry is the table's own";
    EXPECT_EQ(s.translated, 2u) << "IDS_HELP, and IDS_DASH (no letter)";
    EXPECT_EQ(s.untranslated, 1u);
    EXPECT_EQ(s.missing, 2u);
    EXPECT_EQ(s.obsolete, 1u);
    EXPECT_EQ(s.errors, 2u);
    EXPECT_EQ(s.warnings, 1u);
    // The share is taken of the base's texts: 2 / 5 = 40.0 %.
    EXPECT_EQ(describe(s, "cz.txt"),
              "cz.txt: 2 of 5 translated (40.0 %), 1 untranslated, 2 missing, 2 errors, 1 warning");
}

TEST(TranslationReview, UntranslatedTextsAreNotListedUnlessAsked) {
    const auto r = review(std::string(kEnglish) + "$$IDS_OK=OK\n", std::string(kCzech) + "$$IDS_OK=OK\n");
    EXPECT_TRUE(r.lines.empty());
    EXPECT_EQ(r.summary.untranslated, 1u);
}

TEST(TranslationReview, OfDuplicateKeysTheFirstCounts) {
    // The second values would be a format mismatch, "%s" against "%s %s", so an empty result shows
    // that they are not compared. The key also counts once in the summary.
    const auto r = review(std::string(kEnglish) + "$$IDS_A=%d files\n$$IDS_A=%s\n",
                          std::string(kCzech) + "$$IDS_A=%d soubor\xf9\n$$IDS_A=%s %s\n");
    EXPECT_TRUE(r.lines.empty()) << r.lines.front();
    EXPECT_EQ(r.summary.baseKeys, 1u);
    EXPECT_EQ(r.summary.translated, 1u);
}

TEST(TranslationReview, ATableTranslationHasFindingsByKey) {
    base::FindingList reading;
    const std::string baseText = std::string(kEnglish) + "$$IDS_A=&Apply\n";
    const auto base = catalog::readSource(baseText, "base.txt", reading);
    catalog::Catalog table("cz.hsh");
    for (const auto& [key, value] : {std::pair{"LS_USPRIMARYLANGUAGE", "0x05"}, {"IDS_A", "Pou\x9e\xedt"}}) {
        catalog::Entry entry;
        entry.key = key;
        entry.value = value;
        table.add(entry);
    }
    base::FindingList findings;
    reviewTranslation(base, table, findings);
    ASSERT_EQ(findings.findings().size(), 1u);
    EXPECT_EQ(base::format(findings.findings()[0]),
              "cz.hsh: warning: key 'IDS_A': 0 accelerator marks here, 1 in base.txt:2 (\"&&\" is a literal \"&\")");
}

TEST(LanguageEntry, WarnsWhenMissingEqualOrDrawnInAnotherCodePage) {
    struct Case { const char* entry; const char* warning; };
    const Case cases[] = {
        {"$$LS_USPRIMARYLANGUAGE=0x05\n", nullptr},
        {"$$LS_USPRIMARYLANGUAGE=0x19\n", nullptr},
        {"$$LS_USPRIMARYLANGUAGE=0x07\n", nullptr},
        {"$$LS_USPRIMARYLANGUAGE=0x2b\n", nullptr},  // Armenian: Unicode only, nothing to fit
        {"", "cz.txt: warning: LS_USPRIMARYLANGUAGE is missing: the library cannot pick the character set of the "
             "translation's fonts"},
        {"$$LS_USPRIMARYLANGUAGE=9\n", "cz.txt:1: warning: LS_USPRIMARYLANGUAGE '9' names the base's language"},
        {"$$LS_USPRIMARYLANGUAGE=none\n", "cz.txt:1: warning: LS_USPRIMARYLANGUAGE 'none' names no language"},
        {"$$LS_USPRIMARYLANGUAGE=0x22\n",
         "cz.txt:1: warning: LS_USPRIMARYLANGUAGE '0x22' names language 0x22, whose texts are in code page 1251, "
         "but getStringSetCharset gives it the East European character set (238), which draws code page 1250"},
        {"$$LS_USPRIMARYLANGUAGE=0x11\n",
         "cz.txt:1: warning: LS_USPRIMARYLANGUAGE '0x11' names language 0x11, whose texts are in code page 932, "
         "but getStringSetCharset gives it the ANSI character set (0), which draws code page 1252"},
        // a declared code page is the texts' own: Vietnamese in UTF-8, Chinese in Big5
        {"hshtab: code-page 65001\n$$LS_USPRIMARYLANGUAGE=0x2A\n", nullptr},
        {"hshtab: code-page 950\n$$LS_USPRIMARYLANGUAGE=0x04\n",
         "cz.txt:2: warning: LS_USPRIMARYLANGUAGE '0x04' names language 0x04, whose texts are in code page 950, "
         "but getStringSetCharset gives it the ANSI character set (0), which draws code page 1252"},
    };
    for (const auto& c : cases) {
        const auto r = review(std::string(kEnglish) + "$$IDS_OK=OK\n", std::string(c.entry) + "$$IDS_OK=Ok\n");
        if (!c.warning) EXPECT_TRUE(r.lines.empty()) << c.entry << r.lines.front();
        else EXPECT_EQ(r.lines, std::vector<std::string>{c.warning}) << c.entry;
        EXPECT_EQ(r.summary.missing, 0u) << c.entry << ": a missing language entry is a warning, not a missing text";
        EXPECT_EQ(r.summary.baseKeys, 1u) << c.entry;
    }
}

}  // namespace
}  // namespace hshtab::review

namespace hshtab::review {
namespace {

// The bare key is form 0 and "[1]" is form 1, so this base has one message in two forms and one
// plain text, three keys in all.
constexpr const char* kFilesBase =
    "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_FILES=%d file copied\n$$IDS_FILES[1]=%d files copied\n$$IDS_OK=OK\n";

TEST(PluralForms, ATranslationHasTheFormsOfItsLanguage) {
    // Czech needs three forms, the base has two: the third is no obsolete key, and is checked
    // against the base's plural.
    const auto r = review(kFilesBase, std::string(kCzech) +
                                          "$$IDS_FILES=%d soubor\n$$IDS_FILES[1]=%d soubory\n"
                                          "$$IDS_FILES[2]=%d soubor\xf9\n$$IDS_OK=OK\n");
    EXPECT_TRUE(r.lines.empty()) << r.lines.front();
    EXPECT_EQ(r.summary.baseKeys, 3u);
    // IDS_FILES and IDS_FILES[1] are the two; IDS_OK equals its base, and the third form, which
    // has no key in the base, is not counted.
    EXPECT_EQ(r.summary.translated, 2u);
    EXPECT_EQ(r.summary.obsolete, 0u);

    const auto wrongFormat = review(kFilesBase, std::string(kCzech) +
                                                    "$$IDS_FILES=%d soubor\n$$IDS_FILES[1]=%d soubory\n"
                                                    "$$IDS_FILES[2]=%s soubor\xf9\n$$IDS_OK=OK\n");
    EXPECT_EQ(codes(wrongFormat), (std::vector<std::string_view>{"format-mismatch"}));
}

TEST(PluralForms, AMissingAndASurplusFormAreReported) {
    const auto r = review(kFilesBase, std::string(kCzech) +
                                          "$$IDS_FILES=%d soubor\n$$IDS_FILES[1]=%d soubory\n$$IDS_OK=OK\n"
                                          "$$IDS_FILES[3]=%d souboru\n");
    // A lacking form is reported at the line of form 0, as it has no line of its own, and a
    // surplus form at its own line. Czech uses forms 0 to 2, and a count of 0 takes form 2. The
    // surplus key is not counted as obsolete as well, so one fault gives one finding.
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "cz.txt:2: error: key 'IDS_FILES' lacks plural form 2 ('IDS_FILES[2]'), which language "
                           "0x05 (cs) needs for counts such as 0; the user would see form 0 there",
                           "cz.txt:5: warning: key 'IDS_FILES[3]' is plural form 3 of 'IDS_FILES', but language "
                           "0x05 (cs) has 3 forms: no count shows it",
                       }));
    EXPECT_EQ(r.summary.errors, 1u);
    EXPECT_EQ(r.summary.warnings, 1u);
    EXPECT_EQ(r.summary.obsolete, 0u);
}

TEST(PluralForms, ALanguageOfOneFormNeedsNoneOfTheBasesOthers) {
    const std::string japanese = "$$LS_USPRIMARYLANGUAGE=0x11\n$$IDS_FILES=%d\n$$IDS_OK=OK\n";
    // Japanese draws in code page 932, which the library's character sets do not know: the
    // language entry's own warning.
    const auto r = review(kFilesBase, japanese);
    EXPECT_EQ(codes(r), (std::vector<std::string_view>{"language-entry"}));
    EXPECT_EQ(r.summary.baseKeys, 2u) << "the base's form 1 is no key of this translation";
    EXPECT_EQ(r.summary.missing, 0u);

    // An additional form draws a warning for a language with one form even though the base has a
    // key of that very name.
    const auto surplus = review(kFilesBase, japanese + "$$IDS_FILES[1]=%d\n");
    EXPECT_EQ(codes(surplus), (std::vector<std::string_view>{"language-entry", "plural-forms"}));
    EXPECT_EQ(surplus.summary.missing, 0u);
}

TEST(PluralForms, AMessageMissingWholeIsAMissingKey) {
    const auto r = review(kFilesBase, std::string(kCzech) + "$$IDS_OK=OK\n");
    // One finding for each key the base has, IDS_FILES and IDS_FILES[1]. Form 2, which Czech would
    // need, is not reported on top, since the message has no form at all here.
    EXPECT_EQ(codes(r), (std::vector<std::string_view>{"missing-key", "missing-key"}));
    EXPECT_EQ(r.summary.missing, 2u);
}

}  // namespace
}  // namespace hshtab::review
