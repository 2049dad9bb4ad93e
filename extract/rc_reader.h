// Finds the keys the dialogs of a Win32 resource script use: each DIALOG's and DIALOGEX's
// CAPTION and the text of each control that translateDlgText translates, from the tokens of
// rc_lexer.h, in the conditional groups a resource compiler compiles (rc_conditions.h).
#pragma once

#include <string>
#include <string_view>

#include "base/finding.h"
#include "extract/key_uses.h"

namespace hshtab::extract {

// Reads the script `text` (the file `file`) and tells `uses` each key. Not keys: empty texts
// (translateDlgText leaves them), texts of controls whose class keeps its text (edit fields,
// combo and list boxes: catalog/dialog_rule.h), and resource names (ICON statements,
// SS_ICON and SS_BITMAP controls). A text that cannot be a key is a warning; a BEGIN without
// its END, an END without its BEGIN, an unmatched or unreadable conditional and the faults of
// the lexer are errors at their line, and the dialogs around them are still read.
void readResourceScript(std::string_view text, const std::string& file, KeyUseSink& uses,
                        base::FindingSink& findings);

}  // namespace hshtab::extract
