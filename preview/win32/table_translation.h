// A dialog translated with translateDlgText as a user of the table's language sees it: the
// texts pass through window operations of the preview's own, which read and write them with
// the W functions in the code page of the table (see tableCodePage), whatever
// the code page of the run. Bytes of a text that code page does not define are noted.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "hshtab.h"

namespace hshtab::preview {

// The code page the run time reads the table's texts in (hshtab_code_page.hpp): the one it
// declares, else its language's ANSI code page (UTF-8 for a language Windows writes in
// Unicode only), else the run's own (GetACP).
UINT tableCodePage(const StringSet* set);
// The primary language the table names, or 0.
int tablePrimaryLanguage(const StringSet* set);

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
