// The page a translator or reviewer opens, DIR/index.html: every dialog a row, every table a
// column, each picture with the controls that do not fit outlined in red and its findings
// listed under it. Plain HTML and CSS: no script, nothing from the network.
#pragma once

#include <string>
#include <vector>

#include "preview/fit.h"

namespace hshtab::preview {

struct PictureCell {
    std::string picture;                // file name beside the page; empty when there is none
    int width = 0, height = 0;          // of the picture, in pixels
    std::vector<Rect> outlines;         // controls with findings, in the picture's pixels
    std::vector<std::string> findings;  // one line each, UTF-8
    std::string failure;                // why there is no picture
};

struct PageRow {
    std::string dialog;  // "dialog IDD_X (101)"
    std::vector<PictureCell> cells;  // one per table, in the order of the tables
};

struct PreviewPage {
    std::string module;
    std::vector<std::string> tables;
    std::vector<PageRow> rows;
};

std::string renderPage(const PreviewPage& page);

// `text` with &, <, > and " as character references.
std::string escapeHtml(const std::string& text);

}  // namespace hshtab::preview
