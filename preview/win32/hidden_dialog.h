// A dialog made from a template without the program behind it: a dialog procedure of the
// preview's own (it answers WM_INITDIALOG and nothing else), placeholders for the program's
// own classes, and the template's WS_VISIBLE cleared, so nothing appears on the screen. It is
// created with the instance of the module it comes from (see module_instance.h), so that its
// menu, icons and bitmaps are the module's. It is a Unicode window, so its caption shows in
// any script; its template's font may be given the face chosen for the table (font_setup.h).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "preview/dialog_template.h"

namespace hshtab::preview {

class HiddenDialog {
public:
    HiddenDialog(const std::vector<std::uint8_t>& templateBytes, const DialogTemplate& dialog, HINSTANCE module,
                 const std::wstring& face = {});
    ~HiddenDialog();
    HiddenDialog(const HiddenDialog&) = delete;
    HiddenDialog& operator=(const HiddenDialog&) = delete;

    HWND window() const { return window_; }
    // Why there is no window.
    const std::string& error() const { return error_; }

private:
    HWND host_ = nullptr;  // the parent of a child dialog
    HWND window_ = nullptr;
    std::string error_;
};

}  // namespace hshtab::preview
