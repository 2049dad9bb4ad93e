// Dialogs created without their program; see hidden_dialog.h.
#include "preview/win32/hidden_dialog.h"

#include <cstring>

#include "platform/status.h"
#include "preview/dialog_fonts.h"
#include "preview/win32/placeholder_class.h"

namespace hshtab::preview {

namespace {

INT_PTR CALLBACK previewDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;  // keep the focus where the dialog manager puts it
}

}  // namespace

HiddenDialog::HiddenDialog(const std::vector<std::uint8_t>& original, const DialogTemplate& dialog,
                           HINSTANCE module, const std::wstring& face) {
    error_ = registerPlaceholders(dialog);
    if (!error_.empty()) return;
    std::vector<std::uint8_t> templateBytes;
    if (!face.empty() && dialog.faceEnd != 0)
        templateBytes = withFontFace(original, dialog, std::u16string(face.begin(), face.end()));
    else
        templateBytes = original;
    // The template is copied to DWORD-aligned memory, as the dialog manager requires.
    std::vector<DWORD> aligned((templateBytes.size() + 3) / 4);
    std::memcpy(aligned.data(), templateBytes.data(), templateBytes.size());
    const DWORD style = dialog.style & ~DWORD(WS_VISIBLE);
    std::memcpy(reinterpret_cast<std::uint8_t*>(aligned.data()) + dialog.styleOffset, &style, sizeof style);
    // A child dialog (a property page, a pane) cannot stand alone: a hidden window holds it.
    if (dialog.style & WS_CHILD) {
        host_ = CreateWindowExA(WS_EX_TOOLWINDOW, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        if (!host_) {
            error_ = platform::lastSystemError("no window can hold the child dialog").message();
            return;
        }
    }
    SetLastError(0);
    window_ = CreateDialogIndirectParamW(module, reinterpret_cast<LPCDLGTEMPLATEW>(aligned.data()), host_,
                                         previewDialogProc, 0);
    if (!window_) error_ = platform::lastSystemError("the dialog cannot be created").message();
}

HiddenDialog::~HiddenDialog() {
    if (window_) DestroyWindow(window_);
    if (host_) DestroyWindow(host_);
}

}  // namespace hshtab::preview
