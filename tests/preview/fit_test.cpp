// The fit rules: shortfalls in width and height, and where an overlong text spills over.
#include "preview/fit.h"

#include <gtest/gtest.h>

#include "preview/preview_findings.h"

namespace hshtab::preview {
namespace {

TEST(Fit, ShortfallInWidthThenInHeight) {
    const struct {
        int neededWidth, neededHeight, lines;
        const char* expected;
    } cases[] = {
        {96, 0, 1, nullptr},  // exactly fits
        {143, 0, 1, "needs 143 px, has 96 px"},
        {90, 26, 2, "needs 2 lines, 26 px of height, has 13 px"},
        {90, 16, 1, nullptr},  // one line a little taller than its control: drawn as it is
        {120, 26, 2, "needs 120 px, has 96 px"},  // a word wider than the box comes first
    };
    for (const auto& c : cases) {
        TextMeasure m{{10, 10, 106, 23}, c.neededWidth, c.neededHeight, c.lines};
        const auto found = shortfall(m);
        if (c.expected) {
            ASSERT_TRUE(found) << c.expected;
            EXPECT_EQ(*found, c.expected);
        } else {
            EXPECT_FALSE(found);
        }
    }
}

// A control that breaks lines says what of its text it shows: the lines it has room for, or
// the part of a line that its box cuts (a first word too wide is no mere pixel short).
TEST(Fit, ABrokenTextSaysWhatItShows) {
    TextMeasure lines{{10, 10, 106, 23}, 90, 26, 2};
    lines.shownOnly = "Processes in";
    EXPECT_EQ(shortfall(lines), "needs 2 lines, 26 px of height, has 13 px; shows only \"Processes in\"");
    TextMeasure word{{10, 10, 51, 23}, 42, 13, 1};
    word.shownOnly = "Password";
    EXPECT_EQ(shortfall(word), "needs 42 px, has 41 px; shows only \"Password\"");
    TextMeasure both{{10, 10, 51, 23}, 60, 26, 2};
    both.shownOnly = "Passwo";
    EXPECT_EQ(shortfall(both), "needs 2 lines, 26 px of height, has 13 px; shows only \"Passwo\"");
}

TEST(Fit, TextGrowsAsItsAlignmentMakesIt) {
    const Rect box{10, 10, 110, 23};
    TextMeasure m{box, 140, 0};
    m.alignment = Alignment::left;
    EXPECT_EQ(textExtent(m), (Rect{10, 10, 150, 23}));
    m.alignment = Alignment::right;
    EXPECT_EQ(textExtent(m), (Rect{-30, 10, 110, 23}));
    m.alignment = Alignment::center;
    EXPECT_EQ(textExtent(m), (Rect{-10, 10, 130, 23}));
    m = TextMeasure{box, 90, 40, 3};
    EXPECT_EQ(textExtent(m), (Rect{10, 10, 110, 50}));
    m = TextMeasure{box, 90, 0};
    EXPECT_EQ(textExtent(m), box);
}

TEST(Fit, SpillsOntoNeighboursItDidNotTouchBefore) {
    const Rect label{10, 10, 60, 23};
    const Rect extent{10, 10, 90, 23};
    const std::vector<Neighbour> neighbours = {
        {1, {62, 8, 200, 25}},   // the edit field beside it: now met
        {2, {5, 2, 205, 100}},   // a group box around it: never counts
        {3, {50, 5, 70, 12}},    // overlapped already by the layout: not the text's doing
        {4, {100, 10, 150, 23}}, // beyond the extent
        {5, {10, 30, 90, 40}},   // below it
    };
    EXPECT_EQ(spilledOnto(label, extent, neighbours), (std::vector<int>{1}));
    EXPECT_TRUE(spilledOnto(label, label, neighbours).empty());
}

TEST(PreviewFindings, PrintPlaceBeforeSeverity) {
    const auto finding = previewFinding("app.exe", "dialog 101 with cs.hsh", controlLabel(1003, "Button"),
                                        kTextDoesNotFit, base::Severity::warning,
                                        quotedText("Pou\xC5\xBE\xC3\xADt zm\xC4\x9Bny") + " needs 143 px, has 96 px");
    EXPECT_EQ(finding.code, "text-does-not-fit");
    EXPECT_EQ(formatPreviewFinding(finding),
              "app.exe: dialog 101 with cs.hsh, control 1003 (Button): warning: "
              "\"Pou\xC5\xBE\xC3\xADt zm\xC4\x9Bny\" needs 143 px, has 96 px");
    EXPECT_EQ(quotedText("a\"b\\c\r\nd\te"), "\"a\\\"b\\\\c\\r\\nd\\te\"");
    EXPECT_EQ(dialogLabel(NameOrNumber(std::string("IDD_ABOUT"))), "dialog IDD_ABOUT");
}

TEST(PreviewFindings, OnlyTextsOfTheKeyFormCountAsKeysWithoutABase) {
    for (const char* key : {"IDS_OK", "IDC_FILE_OPEN2", "A_"}) EXPECT_TRUE(hasKeyForm(key)) << key;
    for (const char* text : {"OK", "Cancel", "&Help", "Encoding:", "List1", "Tab1", "IDS OK", "ids_ok", "_IDS",
                             "IDS-OK", "", "IDS_\xC3\x84"})
        EXPECT_FALSE(hasKeyForm(text)) << text;
}

}  // namespace
}  // namespace hshtab::preview
