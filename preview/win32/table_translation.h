// A dialog translated with translateDlgText as a user of the table's language sees it: the
// texts pass through window operations of the preview's own, which read and write them with
// the W functions in the ANSI code page of the table's LS_USPRIMARYLANGUAGE entry, whatever
// the code page of the run. Bytes of a text that code page does not define are noted.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "hshtab.h"

namespace hshtab::preview {

// The ANSI code page of the language the table names, or the run's own (GetACP) for a
// table without that entry or of a language Windows writes in Unicode only.
UINT tableCodePage(const StringSet* set);

class TableTranslation {
public:
    TableTranslation(const StringSet* set, UINT codePage) : set_(set), codePage_(codePage) {}

    // Translates `dialog` and the windows in it; returns what translateDlgText returns.
    int translate(HWND dialog);

    UINT codePage() const { return codePage_; }
    // The first byte of each window's new text that the code page does not define.
    const std::map<HWND, unsigned char>& undefinedBytes() const { return undefined_; }

    // The window operations' side of it: a text in the code page, and one set from it.
    std::string textOf(HWND window) const;
    bool setText(HWND window, const char* text);

private:
    const StringSet* set_;
    UINT codePage_;
    std::map<HWND, unsigned char> undefined_;
};

}  // namespace hshtab::preview
