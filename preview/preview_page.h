// The pages a translator or reviewer opens: DIR/index.html, every dialog a row and every
// table a column, and DIR/findings.html, only the dialogs and cells with findings. Each opens
// with a summary per table and a list of the dialogs linking to their rows; each picture is
// scaled to its column and opens at full size on a click, its controls with findings outlined
// in the colour of the kind of finding and their findings listed under it, per control.
// Plain HTML and CSS: no script, nothing from the network.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/fit.h"

namespace hshtab::preview {

struct CellFinding {
    std::string_view code;  // kTextDoesNotFit, ... (preview_findings.h)
    std::string text;       // "warning: ..."
};

// A control, or the caption, with what was found in it.
struct MarkedControl {
    std::string subject;          // "control 1003 (Button)", "caption"
    std::optional<Rect> outline;  // in the picture's pixels
    std::vector<CellFinding> findings;
};

struct PictureCell {
    std::string picture;                  // file name beside the page; empty when there is none
    int width = 0, height = 0;            // of the picture, in pixels
    std::vector<MarkedControl> controls;  // in the order their first finding was made
    std::string failure;                  // why there is no picture

    bool hasFindings() const { return !controls.empty() || !failure.empty(); }
};

struct PageRow {
    std::string dialog;              // "dialog IDD_X (101)"
    std::vector<PictureCell> cells;  // one per table, in the order of the tables
};

struct PreviewPage {
    std::string module;
    std::vector<std::string> tables;  // as named on the command line
    std::vector<PageRow> rows;
};

inline constexpr char kIndexPage[] = "index.html";
inline constexpr char kFindingsPage[] = "findings.html";

// index.html: every dialog with every table.
std::string renderPage(const PreviewPage& page);
// findings.html: only the rows with a finding, and in them only the cells with one.
std::string renderFindingsPage(const PreviewPage& page);

// `text` with &, <, > and " as character references.
std::string escapeHtml(const std::string& text);

}  // namespace hshtab::preview
