// Writes the preview pages; see preview_page.h.
#include "preview/preview_page.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "preview/preview_findings.h"

namespace hshtab::preview {

namespace {

// The kinds of finding a page counts and outlines, in the order of the summary's columns.
struct Kind {
    // Used twice: summary() compares it with the findings' codes, and the page uses it as the CSS
    // class that gives the colour, so kStyle needs a rule of the same name.
    base::FindingCode code;
    const char* heading;
};
// A kind left out here still appears under its control and in the dialog's count, but gets no
// column in the summary.
constexpr Kind kKinds[] = {
    {kTextDoesNotFit, "does not fit"},
    {kTextOverlaps, "runs into a control"},
    {kKeyShown, "still a key"},
    {kUndefinedByte, "byte not in code page"},
    {kNoGlyph, "no glyph in the font"},
};

// Columns share what a 1,400 px screen leaves beside the dialogs' names, so four tables fit
// side by side; a picture is never drawn larger than it is. In the list of dialogs each entry
// keeps its number inside its own column (the margin of the entry, not of the list, which
// only the first column has) and breaks a long name within it.
constexpr char kStyle[] = R"(body { font-family: sans-serif; margin: 1em; }
h1 { font-size: 1.3em; }
h2 { font-size: 1.1em; margin-top: 1.2em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 6px; vertical-align: top; text-align: left; }
table.dialogs { table-layout: fixed; width: 100%; }
table.dialogs th.name { width: 11em; overflow-wrap: anywhere; }
table.dialogs td, table.dialogs th { overflow-wrap: anywhere; }
table.summary td.count { text-align: right; }
ol.dialog-list { column-width: 18em; column-gap: 1.5em; margin: 0; padding-left: 0; }
ol.dialog-list li { margin-left: 3em; break-inside: avoid; overflow-wrap: anywhere; }
ol.dialog-list .count { color: #a00; white-space: nowrap; }
a.picture { position: relative; display: block; }
a.picture img { display: block; width: 100%; height: auto; }
.outline { position: absolute; box-sizing: border-box; border: 2px solid; }
.swatch { display: inline-block; width: 0.8em; height: 0.8em; border: 2px solid; vertical-align: middle; }
.text-does-not-fit { border-color: #d00000; }
.text-overlaps-control { border-color: #e08000; }
.key-not-translated { border-color: #0060d0; }
.byte-not-in-code-page { border-color: #a000a0; }
.no-glyph { border-color: #008080; }
div.control { margin: 6px 0 0 0; }
div.control ul { margin: 2px 0 0 0; padding-left: 1.2em; }
div.control li { border-left-width: 4px; border-left-style: solid; padding-left: 4px; list-style: none; margin-left: -1.2em; }
.subject { font-weight: bold; }
.fits { margin: 6px 0 0 0; color: #070; }
.failure { color: #a00; }
)";

std::string number(std::size_t n) { return std::to_string(n); }

// "1 dialog", "50 dialogs".
std::string counted(std::size_t n, const char* one, const char* several) {
    return number(n) + " " + (n == 1 ? one : several);
}

// A length as a share of the whole, for outlines that scale with their picture.
std::string percent(int part, int whole) {
    // 100.0 makes the division floating point: 30 of 400 gives "7.500%". A width or height of zero
    // gives "0.000%" instead of a division by zero.
    char text[32];
    std::snprintf(text, sizeof text, "%.3f%%", whole > 0 ? 100.0 * part / whole : 0.0);
    return text;
}

// "lang/de.hsh" becomes "de.hsh". A path that ends in a separator has no file name, so it is kept
// whole rather than leaving an empty heading.
std::string tableName(const std::string& table) {
    const std::string name = std::filesystem::path(table).filename().string();
    return name.empty() ? table : name;
}

// Takes the row's index in page.rows, not its position among the rows written, so a dialog has the
// same anchor on both pages: index 0 is "dialog-1".
std::string anchorOf(std::size_t row) { return "dialog-" + number(row + 1); }

// A failure counts as one finding beside those of the controls, so a cell with a failure and two
// findings gives 3.
std::size_t findingsIn(const PictureCell& cell) {
    std::size_t n = cell.failure.empty() ? 0 : 1;
    for (const auto& control : cell.controls) n += control.findings.size();
    return n;
}

bool rowHasFindings(const PageRow& row) {
    return std::any_of(row.cells.begin(), row.cells.end(), [](const PictureCell& c) { return c.hasFindings(); });
}

// The kinds of finding of a control, each once, in the order they came.
std::vector<std::string_view> kindsOf(const MarkedControl& control) {
    // Two findings of one kind must not draw two outlines, so a code is added only when it is not
    // there yet. The first to come is the outermost outline.
    std::vector<std::string_view> kinds;
    for (const auto& f : control.findings)
        if (std::find(kinds.begin(), kinds.end(), f.code) == kinds.end()) kinds.push_back(f.code);
    return kinds;
}

// One outline per kind, each further kind drawn inside the one before.
std::string outlines(const MarkedControl& control, const PictureCell& cell) {
    // A control without a rectangle gets no outline; its findings still stand in the list under
    // the picture.
    if (!control.outline) return {};
    const Rect& r = *control.outline;
    std::string html;
    // Each step moves the box 3 px in from all four sides: the second kind has left + 3 px and
    // width - 6 px. The borders are 2 px wide and drawn inside the box, so 1 px stays free between
    // two outlines.
    int inset = 0;
    for (const auto kind : kindsOf(control)) {
        const std::string in = std::to_string(inset) + "px";
        html += "<div class=\"outline " + std::string(kind) + "\" style=\"left:calc(" +
                percent(r.left, cell.width) + " + " + in + ");top:calc(" + percent(r.top, cell.height) + " + " + in +
                ");width:calc(" + percent(r.width(), cell.width) + " - 2 * " + in + ");height:calc(" +
                percent(r.height(), cell.height) + " - 2 * " + in + ")\"></div>";
        inset += 3;
    }
    return html;
}

// The code is the class of the list item too, so its left bar has the colour of the outline and of
// the summary's swatch.
std::string findingsList(const PictureCell& cell) {
    std::string html;
    for (const auto& control : cell.controls) {
        html += "<div class=\"control\"><span class=\"subject\">" + escapeHtml(control.subject) + ":</span><ul>";
        for (const auto& f : control.findings)
            html += "<li class=\"" + std::string(f.code) + "\">" + escapeHtml(f.text) + "</li>";
        html += "</ul></div>";
    }
    return html;
}

std::string cell(const PictureCell& c, const std::string& alt, bool onlyFindings) {
    // On the findings page a table without findings keeps its cell, but not its picture, so the
    // cells after it stay under their own headings.
    if (onlyFindings && !c.hasFindings()) return "<td><p class=\"fits\">Every text fits.</p></td>\n";
    std::string html = "<td>";
    // The outlines must be written inside the link: it is the positioned element their percentages
    // refer to, and it shrinks with the picture. Its max-width, the picture's own width, stops it
    // from being stretched in a wide column.
    if (!c.picture.empty()) {
        html += "<a class=\"picture\" href=\"" + escapeHtml(c.picture) + "\" title=\"full size\" style=\"max-width:" +
                std::to_string(c.width) + "px\">";
        html += "<img src=\"" + escapeHtml(c.picture) + "\" width=\"" + std::to_string(c.width) + "\" height=\"" +
                std::to_string(c.height) + "\" alt=\"" + escapeHtml(alt) + "\">";
        for (const auto& control : c.controls) html += outlines(control, c);
        html += "</a>";
    }
    // Tested apart from the picture, so a cell can show both a picture and a failure.
    if (!c.failure.empty()) html += "<p class=\"failure\">" + escapeHtml(c.failure) + "</p>";
    if (!c.hasFindings()) html += "<p class=\"fits\">Every text fits.</p>";
    return html + findingsList(c) + "</td>\n";
}

std::string summary(const PreviewPage& page) {
    std::string html = "<h2>Summary</h2>\n<table class=\"summary\">\n<tr><th>Table</th><th>dialogs shown</th>"
                       "<th>cannot be shown</th>";
    for (const auto& kind : kKinds)
        html += std::string("<th><span class=\"swatch ") + std::string(kind.code) + "\"></span> " + kind.heading + "</th>";
    html += "</tr>\n";
    for (std::size_t t = 0; t < page.tables.size(); ++t) {
        std::size_t shown = 0, failed = 0;
        // Runs parallel to kKinds: counts[k] belongs to kKinds[k], and the columns are written in
        // that same order.
        std::vector<std::size_t> counts(std::size(kKinds));
        for (const auto& row : page.rows) {
            // A row may have fewer cells than there are tables; a missing cell counts neither as
            // shown nor as failed.
            if (t >= row.cells.size()) continue;
            const auto& c = row.cells[t];
            // The picture decides, not the failure text: a cell without a picture is counted as
            // failed even if its failure is empty.
            ++(c.picture.empty() ? failed : shown);
            // Counts findings, not controls: one control with two texts of the same kind adds 2.
            for (const auto& control : c.controls)
                for (const auto& f : control.findings)
                    for (std::size_t k = 0; k < std::size(kKinds); ++k)
                        if (f.code == kKinds[k].code) ++counts[k];
        }
        html += "<tr><th title=\"" + escapeHtml(page.tables[t]) + "\">" + escapeHtml(tableName(page.tables[t])) +
                "</th><td class=\"count\">" + number(shown) + "</td><td class=\"count\">" + number(failed) + "</td>";
        for (const auto n : counts) html += "<td class=\"count\">" + number(n) + "</td>";
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

std::string dialogList(const PreviewPage& page, bool onlyFindings) {
    std::string html = "<h2>Dialogs</h2>\n<ol class=\"dialog-list\">\n";
    // The loop runs over all rows and skips some, so that r stays the index the anchors are made
    // from. If the first two dialogs are skipped, the first entry links to "#dialog-3".
    for (std::size_t r = 0; r < page.rows.size(); ++r) {
        const auto& row = page.rows[r];
        if (onlyFindings && !rowHasFindings(row)) continue;
        std::size_t n = 0;
        // Sums over all tables, so one control that fails in three of them counts 3.
        for (const auto& c : row.cells) n += findingsIn(c);
        html += "<li><a href=\"#" + anchorOf(r) + "\">" + escapeHtml(row.dialog) + "</a>";
        if (n) html += " <span class=\"count\">" + counted(n, "finding", "findings") + "</span>";
        html += "</li>\n";
    }
    return html + "</ol>\n";
}

// Builds either page from the same data; onlyFindings changes the title, the opening line and
// which rows and cells are written out.
std::string render(const PreviewPage& page, bool onlyFindings) {
    // Only the module's name is escaped, once, and the result serves both the title and the
    // heading.
    const std::string title = (onlyFindings ? "Findings in the dialogs of " : "Dialogs of ") + escapeHtml(page.module);
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
                       "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n";
    const auto withFindings = std::count_if(page.rows.begin(), page.rows.end(), rowHasFindings);
    if (onlyFindings)
        html += "<p>" + number(std::size_t(withFindings)) + " of " + counted(page.rows.size(), "dialog", "dialogs") +
                " with findings. <a href=\"" + kIndexPage + "\">All dialogs</a></p>\n";
    else
        html += "<p>" + counted(page.rows.size(), "dialog", "dialogs") + ", " + number(std::size_t(withFindings)) +
                " with findings. <a href=\"" + kFindingsPage + "\">Only the dialogs and cells with findings</a></p>\n";
    // The summary is given no filter: on the findings page it still counts every dialog, while the
    // list beside it is filtered.
    html += summary(page) + dialogList(page, onlyFindings);
    html += "<h2>Pictures</h2>\n<table class=\"dialogs\">\n<tr><th class=\"name\">Dialog</th>";
    for (const auto& t : page.tables) html += "<th title=\"" + escapeHtml(t) + "\">" + escapeHtml(tableName(t)) + "</th>";
    html += "</tr>\n";
    for (std::size_t r = 0; r < page.rows.size(); ++r) {
        const auto& row = page.rows[r];
        // Must be the same test as in dialogList(), or the list would link to rows that are not on
        // the page.
        if (onlyFindings && !rowHasFindings(row)) continue;
        html += "<tr id=\"" + anchorOf(r) + "\"><th class=\"name\">" + escapeHtml(row.dialog) + "</th>\n";
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            // A cell beyond the last table is still written, with an empty table name in its
            // alternative text.
            const std::string table = i < page.tables.size() ? tableName(page.tables[i]) : std::string();
            // The dialog's name goes in unescaped because cell() escapes the whole alternative
            // text; escaping it here as well would show "&amp;" to the reader.
            html += cell(row.cells[i], row.dialog + " with " + table, onlyFindings);
        }
        html += "</tr>\n";
    }
    return html + "</table>\n</body>\n</html>\n";
}

}  // namespace

// Goes through the text once, so the '&' of an entity just written is not escaped again: a<b
// becomes a&lt;b. The apostrophe is left as it is, so values must stand in attributes with double
// quotes, as they do throughout the page. UTF-8 bytes pass unchanged.
std::string escapeHtml(const std::string& text) {
    std::string out;
    // A lower bound: the text grows beyond it when characters are replaced.
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The two pages link to each other through kIndexPage and kFindingsPage, so a caller has to save
// both, under those names, for the links to work.
std::string renderPage(const PreviewPage& page) { return render(page, false); }

std::string renderFindingsPage(const PreviewPage& page) { return render(page, true); }

}  // namespace hshtab::preview
