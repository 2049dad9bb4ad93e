// One dialog shown with one table: translated as a user of the table's language sees it
// (table_translation.h), every control that can be seen judged once: a text still a key,
// else a text that does not fit its control or runs into a neighbour; and bytes the table's
// code page does not define.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "base/finding.h"
#include "hshtab.h"
#include "preview/preview_page.h"
#include "preview/resource_names.h"

namespace hshtab::preview {

struct CheckedDialog {
    std::vector<base::Finding> findings;
    std::vector<MarkedControl> controls;  // outlines in the dialog's client area
};

struct TableToCheck {
    const StringSet* set;
    // The first table of the run: a text it stores and this table lacks is still a key, as
    // is a text of the key form that both lack. Null for the base itself.
    const StringSet* base;
    UINT codePage;  // tableCodePage(set)
};

// Translates `dialog` (created and not yet translated) with the table, then judges it.
// `where` names the dialog and table in findings: "dialog 101 with de.hsh"; each control is
// named by `names` where they name it, and by the key its text comes from.
CheckedDialog checkDialog(HWND dialog, const TableToCheck& table, const ResourceNames& names,
                          const std::string& module, const std::string& where);

}  // namespace hshtab::preview
