// One dialog shown with one table: translated with translateDlgText, every text measured
// and judged by the fit rules, keys the table has no text for named, and the picture taken.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "base/finding.h"
#include "hshtab.h"
#include "preview/preview_page.h"

namespace hshtab::preview {

struct CheckedDialog {
    std::vector<base::Finding> findings;
    std::vector<std::string> pageLines;  // each finding without module and dialog, for its cell
    std::vector<Rect> outlines;          // controls with findings, in the dialog's client area
};

// Translates `dialog` (created and not yet translated) with `set`, then judges it.
// `where` names the dialog and table in findings: "dialog 101 with de.hsh".
CheckedDialog checkDialog(HWND dialog, const StringSet* set, const std::string& module,
                          const std::string& where);

}  // namespace hshtab::preview
