// Writes the preview page; see preview_page.h.
#include "preview/preview_page.h"

namespace hshtab::preview {

namespace {

constexpr char kStyle[] = R"(body { font-family: sans-serif; margin: 1em; }
h1 { font-size: 1.3em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 8px; vertical-align: top; text-align: left; }
.picture { position: relative; }
.picture img { display: block; }
.outline { position: absolute; box-sizing: border-box; border: 2px solid red; }
ul.findings { margin: 6px 0 0 0; padding-left: 1.2em; max-width: 40em; color: #a00; }
.fits { margin: 6px 0 0 0; color: #070; }
.failure { color: #a00; }
)";

std::string px(int value) { return std::to_string(value) + "px"; }

std::string outline(const Rect& r) {
    return "<div class=\"outline\" style=\"left:" + px(r.left) + ";top:" + px(r.top) +
           ";width:" + px(r.width()) + ";height:" + px(r.height()) + "\"></div>";
}

std::string cell(const PictureCell& c, const std::string& alt) {
    std::string html = "<td>";
    if (!c.failure.empty()) return html + "<p class=\"failure\">" + escapeHtml(c.failure) + "</p></td>\n";
    html += "<div class=\"picture\" style=\"width:" + px(c.width) + ";height:" + px(c.height) + "\">";
    html += "<img src=\"" + escapeHtml(c.picture) + "\" width=\"" + std::to_string(c.width) +
            "\" height=\"" + std::to_string(c.height) + "\" alt=\"" + escapeHtml(alt) + "\">";
    for (const auto& r : c.outlines) html += outline(r);
    html += "</div>";
    if (c.findings.empty()) return html + "<p class=\"fits\">Every text fits.</p></td>\n";
    html += "<ul class=\"findings\">";
    for (const auto& f : c.findings) html += "<li>" + escapeHtml(f) + "</li>";
    return html + "</ul></td>\n";
}

}  // namespace

std::string escapeHtml(const std::string& text) {
    std::string out;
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

std::string renderPage(const PreviewPage& page) {
    const std::string title = "Dialogs of " + escapeHtml(page.module);
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       title + "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n<h1>" +
                       title + "</h1>\n<table>\n<tr><th>Dialog</th>";
    for (const auto& t : page.tables) html += "<th>" + escapeHtml(t) + "</th>";
    html += "</tr>\n";
    for (const auto& row : page.rows) {
        html += "<tr><th>" + escapeHtml(row.dialog) + "</th>\n";
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const std::string table = i < page.tables.size() ? page.tables[i] : std::string();
            html += cell(row.cells[i], row.dialog + " with " + table);
        }
        html += "</tr>\n";
    }
    return html + "</table>\n</body>\n</html>\n";
}

}  // namespace hshtab::preview
