// The preview page: a row per dialog, a column per table, outlines and findings, escaped.
#include "preview/preview_page.h"

#include <gtest/gtest.h>

namespace hshtab::preview {
namespace {

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

PreviewPage samplePage() {
    PreviewPage page;
    page.module = "app<1>.exe";
    page.tables = {"en.hsh", "de&at.hsh"};
    PictureCell fits{"101.en.png", 300, 200, {}, {}, {}};
    PictureCell fails{"101.de.png", 300, 200, {{18, 37, 84, 52}},
                      {"control 1001 (Static): warning: \"<Benutzer>\" needs 78 px, has 66 px"}, {}};
    page.rows.push_back({"dialog 101", {fits, fails}});
    page.rows.push_back({"dialog 102", {PictureCell{{}, 0, 0, {}, {}, "cannot be shown: bad template"}, fits}});
    return page;
}

TEST(PreviewPage, ShowsEveryDialogWithEveryTable) {
    const std::string html = renderPage(samplePage());
    EXPECT_EQ(count(html, "<tr>"), 3u);  // the heading and two dialogs
    EXPECT_NE(html.find("<th>en.hsh</th><th>de&amp;at.hsh</th>"), std::string::npos);
    EXPECT_EQ(count(html, "<img "), 3u);
    EXPECT_NE(html.find("<img src=\"101.de.png\" width=\"300\" height=\"200\""), std::string::npos);
    EXPECT_NE(html.find("<div class=\"outline\" style=\"left:18px;top:37px;width:66px;height:15px\">"),
              std::string::npos);
    EXPECT_NE(html.find("<li>control 1001 (Static): warning: &quot;&lt;Benutzer&gt;&quot; needs 78 px, has 66 px</li>"),
              std::string::npos);
    EXPECT_NE(html.find("cannot be shown: bad template"), std::string::npos);
    EXPECT_EQ(count(html, "Every text fits."), 2u);
    EXPECT_NE(html.find("<title>Dialogs of app&lt;1&gt;.exe</title>"), std::string::npos);
}

TEST(PreviewPage, NeedsNoScriptAndNothingFromElsewhere) {
    const std::string html = renderPage(samplePage());
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("http"), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
}

}  // namespace
}  // namespace hshtab::preview
