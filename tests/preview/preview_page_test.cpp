// The preview page: a row per dialog, a column per table, outlines and findings, escaped.
#include "preview/preview_page.h"

#include <gtest/gtest.h>

#include "preview/preview_findings.h"

namespace hshtab::preview {
namespace {

// Searches on from the next character, so overlapping matches count too: "aa" is found twice in
// "aaa".
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The cells of a row stand in the order of the tables. Between them the three dialogs cover a
// picture without findings, one with findings and a cell without a picture; the counts in the
// tests below depend on exactly this mix.
PreviewPage samplePage() {
    PreviewPage page;
    // The angle brackets here and the ampersand in a table's name are there to be escaped.
    page.module = "app<1>.exe";
    page.tables = {"out/en.hsh", "de&at.hsh"};
    PictureCell fits{"101.en.png", 300, 200, {}, {}};
    PictureCell fails{"101.de.png", 300, 200, {}, {}};
    fails.controls.push_back({"control 1001 (Static)", Rect{18, 37, 84, 52},
                              {{kTextDoesNotFit, "warning: \"<Benutzer>\" needs 78 px, has 66 px"},
                               {kTextOverlaps, "warning: \"<Benutzer>\" runs into control 1002 (Edit)"}}});
    // A finding without a rectangle gets no outline but is still listed and counted.
    fails.controls.push_back({"caption", std::nullopt, {{kKeyShown, "warning: \"IDS_T\" is still a key"}}});
    fails.controls.push_back({"control 1003 (Button)", Rect{18, 60, 84, 74},
                              {{kNoGlyph, "warning: \"\xE0\xA4\xA8\" holds \"\xE0\xA4\xA8\" (U+0928), which its font (Tahoma) cannot draw"}}});
    page.rows.push_back({"dialog 101", {fits, fails}});
    PictureCell broken;
    // A cell with a failure has no picture, yet counts as one finding of its dialog.
    broken.failure = "cannot be shown: bad template";
    page.rows.push_back({"dialog 102", {broken, fits}});
    page.rows.push_back({"dialog 103", {fits, fits}});
    return page;
}

TEST(PreviewPage, ShowsEveryDialogWithEveryTable) {
    const std::string html = renderPage(samplePage());
    // Only the dialogs' rows carry this id, so the rows of the summary are not counted.
    EXPECT_EQ(count(html, "<tr id=\"dialog-"), 3u);
    // Columns are headed by the tables' file names, the whole path a hover away.
    EXPECT_NE(html.find("<th title=\"out/en.hsh\">en.hsh</th><th title=\"de&amp;at.hsh\">de&amp;at.hsh</th>"),
              std::string::npos);
    // Three dialogs with two tables make six cells, less the one that failed.
    EXPECT_EQ(count(html, "<img "), 5u);
    // Scaled to its column, the picture opens at full size; outlines scale with it.
    EXPECT_NE(html.find("<a class=\"picture\" href=\"101.de.png\" title=\"full size\" style=\"max-width:300px\">"
                        "<img src=\"101.de.png\" width=\"300\" height=\"200\""),
              std::string::npos);
    // Outlines are placed in percent of the 300 x 200 picture: left 18 / 300 = 6%, top 37 / 200 =
    // 18.5%, width 66 / 300 = 22%, height 15 / 200 = 7.5%. A control's second outline is moved in
    // by 3 px, so that it does not cover the first.
    EXPECT_NE(html.find("<div class=\"outline text-does-not-fit\" style=\"left:calc(6.000% + 0px);top:calc(18.500% + 0px);"
                        "width:calc(22.000% - 2 * 0px);height:calc(7.500% - 2 * 0px)\"></div>"
                        "<div class=\"outline text-overlaps-control\" style=\"left:calc(6.000% + 3px)"),
              std::string::npos);
    // The findings of a control stand together under its name, each marked by its kind.
    EXPECT_NE(html.find("<div class=\"control\"><span class=\"subject\">control 1001 (Static):</span><ul>"
                        "<li class=\"text-does-not-fit\">warning: &quot;&lt;Benutzer&gt;&quot; needs 78 px, has 66 px</li>"
                        "<li class=\"text-overlaps-control\">warning: &quot;&lt;Benutzer&gt;&quot; runs into control 1002 (Edit)</li>"
                        "</ul></div><div class=\"control\"><span class=\"subject\">caption:</span>"),
              std::string::npos);
    EXPECT_NE(html.find("cannot be shown: bad template"), std::string::npos);
    // The same four cells that hold no findings; the failed one must not claim that its texts fit.
    EXPECT_EQ(count(html, "Every text fits."), 4u);
    EXPECT_NE(html.find("<title>Dialogs of app&lt;1&gt;.exe</title>"), std::string::npos);
}

TEST(PreviewPage, OpensWithASummaryAndAListOfTheDialogs) {
    const std::string html = renderPage(samplePage());
    // The numbers are pictures, failures, then one count for each kind of finding. The first table
    // has two pictures and the failed dialog 102, and nothing to report in the others.
    EXPECT_NE(html.find("<tr><th title=\"out/en.hsh\">en.hsh</th><td class=\"count\">2</td><td class=\"count\">1</td>"
                        "<td class=\"count\">0</td><td class=\"count\">0</td><td class=\"count\">0</td>"
                        "<td class=\"count\">0</td><td class=\"count\">0</td></tr>"),
              std::string::npos);
    // Three pictures, no failure, and the four findings of dialog 101, each of a different kind.
    EXPECT_NE(html.find("<tr><th title=\"de&amp;at.hsh\">de&amp;at.hsh</th><td class=\"count\">3</td>"
                        "<td class=\"count\">0</td><td class=\"count\">1</td><td class=\"count\">1</td>"
                        "<td class=\"count\">1</td><td class=\"count\">0</td><td class=\"count\">1</td></tr>"),
              std::string::npos);
    // Findings are summed over the tables. One takes the singular, and a dialog without any gets
    // no count at all.
    EXPECT_NE(html.find("<li><a href=\"#dialog-1\">dialog 101</a> <span class=\"count\">4 findings</span></li>\n"
                        "<li><a href=\"#dialog-2\">dialog 102</a> <span class=\"count\">1 finding</span></li>\n"
                        "<li><a href=\"#dialog-3\">dialog 103</a></li>"),
              std::string::npos);
    EXPECT_NE(html.find("<a href=\"findings.html\">"), std::string::npos);
}

TEST(PreviewPage, FindingsPageHoldsOnlyTheDialogsAndCellsWithFindings) {
    const std::string html = renderFindingsPage(samplePage());
    EXPECT_EQ(count(html, "<tr id=\"dialog-"), 2u);
    EXPECT_NE(html.find("<tr id=\"dialog-2\">"), std::string::npos);
    EXPECT_EQ(html.find("dialog 103"), std::string::npos);
    // Just the second cell of dialog 101: its first cell and the fitting one of dialog 102 are
    // dropped, and the failure has no picture.
    EXPECT_EQ(count(html, "<img "), 1u);
    EXPECT_NE(html.find("<a href=\"index.html\">"), std::string::npos);
}

TEST(PreviewPage, NeedsNoScriptAndNothingFromElsewhere) {
    const std::string html = renderPage(samplePage());
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // Matches the word anywhere in the page, texts included, so the sample must not contain it
    // itself.
    EXPECT_EQ(html.find("http"), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_EQ(renderFindingsPage(samplePage()).find("<script"), std::string::npos);
}

}  // namespace
}  // namespace hshtab::preview
