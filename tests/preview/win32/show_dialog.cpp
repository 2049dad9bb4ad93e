// Shows one dialog for real, so that a screenshot of it can be held against the preview's
// picture of the same dialog:
//     show_dialog MODULE DIALOG TABLE READY DONE [FACE]
// MODULE is a program or DLL opened as data, or "-" for the dialogs this program holds
// (preview_screen_fixture.rc and preview_fixture.rc, whose window class "FixtureChart" it
// registers, drawing nothing); DIALOG a number or a name. The dialog is created from the
// module as a program would create it, with a dialog procedure that does nothing, translated
// with TABLE, placed at (20, 20) and shown (a child dialog in a frameless window of its size). Once it is painted, READY receives "X Y WIDTH
// HEIGHT" of its window; the program ends when the file DONE appears (or after a minute).
// With FACE the program is a Unicode one: the dialog is created as a Unicode window, with FACE
// in place of a "MS Shell Dlg" of its template (as a Windows of the table's language resolves
// it) and as the face of its caption, and each text is set in UTF-16 from the table's code
// page. Caption buttons are drawn with Wine's Marlett, which the process loads for itself.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hshtab.h"
#include "hshtab_code_page.hpp"
#include "preview/dialog_fonts.h"
#include "preview/dialog_template.h"

namespace {

INT_PTR CALLBACK quietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void pumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(20);
    }
}

// Whether a template is of a child dialog (a property page, a pane), which needs a parent.
bool isChildTemplate(HMODULE module, LPCSTR name) {
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(5));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (!bytes || SizeofResource(module, found) < 16) return false;
    DWORD style;
    const bool extended = bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
    std::memcpy(&style, bytes + (extended ? 12 : 0), sizeof style);
    return style & WS_CHILD;
}

// A child dialog is shown in a window of its own size without any frame, as the preview
// pictures it.
HWND hostFor(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    HWND host = CreateWindowExA(0, "Static", "", WS_POPUP, 20, 20, r.right - r.left, r.bottom - r.top, nullptr,
                                nullptr, nullptr, nullptr);
    SetParent(child, host);
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    return host;
}

LRESULT CALLBACK chartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

std::wstring widened(UINT codePage, const char* text) {
    const int length = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    std::wstring wide(std::size_t(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, wide.data(), length);
    return wide;
}

const char* entryOf(const StringSet* set, const char* key) {
    const char* text = getString(set, key);
    return text && std::strcmp(text, key) != 0 ? text : nullptr;
}

// The Unicode program's translation: each window's key read in UTF-16, its text set so.
struct UnicodeTranslation {
    const StringSet* set;
    UINT codePage;

    void translate(HWND window) const {
        wchar_t key[256] = {};
        if (GetWindowTextW(window, key, 256) <= 0) return;
        char ascii[256] = {};
        WideCharToMultiByte(CP_UTF8, 0, key, -1, ascii, sizeof ascii, nullptr, nullptr);
        const char* text = getString(set, ascii);
        if (text != ascii) SetWindowTextW(window, widened(codePage, text).c_str());
    }
    static BOOL CALLBACK visit(HWND window, LPARAM self) {
        reinterpret_cast<const UnicodeTranslation*>(self)->translate(window);
        return TRUE;
    }
};

// The template with FACE for a shell face, in DWORD-aligned memory.
std::vector<DWORD> templateWithFace(HMODULE module, LPCSTR name, const std::wstring& face) {
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(5));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* bytes = loaded ? static_cast<const std::uint8_t*>(LockResource(loaded)) : nullptr;
    if (!bytes) return {};
    const hshtab::preview::Bytes original(bytes, SizeofResource(module, found));
    const auto dialog = hshtab::preview::readDialogTemplate(original);
    if (!dialog) return {};
    std::vector<std::uint8_t> changed(original.begin(), original.end());
    if (hshtab::preview::isShellDialogFace(dialog->fontFace))
        changed = hshtab::preview::withFontFace(original, *dialog, std::u16string(face.begin(), face.end()));
    std::vector<DWORD> aligned((changed.size() + 3) / 4);
    std::memcpy(aligned.data(), changed.data(), changed.size());
    return aligned;
}

void useCaptionFace(const std::wstring& face) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    lstrcpynW(metrics.lfCaptionFont.lfFaceName, face.c_str(), LF_FACESIZE);
    SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);  // this process only
}

bool exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

LPCSTR dialogName(const char* text) {
    char* end = nullptr;
    const unsigned long number = std::strtoul(text, &end, 10);
    return *end == '\0' && number > 0 && number < 0x10000 ? MAKEINTRESOURCEA(number) : text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: show_dialog MODULE DIALOG TABLE READY DONE [FACE]\n");
        return 2;
    }
    AddFontResourceExW(L"Z:\\usr\\share\\wine\\fonts\\marlett.ttf", FR_PRIVATE, nullptr);
    std::wstring face;
    if (argc == 7) face = widened(CP_UTF8, argv[6]);
    const std::string module = argv[1];
    HMODULE instance = module == "-" ? GetModuleHandleA(nullptr)
                                     : LoadLibraryExA(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE |
                                                                                   LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!instance) {
        std::fprintf(stderr, "show_dialog: %s cannot be opened: %lu\n", argv[1], GetLastError());
        return 1;
    }
    WNDCLASSA chart{};
    chart.lpfnWndProc = chartProc;
    chart.hInstance = GetModuleHandleA(nullptr);
    chart.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    chart.lpszClassName = "FixtureChart";
    RegisterClassA(&chart);
    const bool child = isChildTemplate(instance, dialogName(argv[2]));
    // The child dialog's parent, until it has one of its own size.
    HWND parking = child ? CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr)
                         : nullptr;
    HWND dialog = nullptr;
    StringSet* set = initStringSet(argv[3]);
    if (face.empty()) {
        dialog = CreateDialogParamA(instance, dialogName(argv[2]), parking, quietDialog, 0);
        if (dialog) translateDlgText(set, dialog);
    } else {
        useCaptionFace(face);
        const auto bytes = templateWithFace(instance, dialogName(argv[2]), face);
        if (!bytes.empty())
            dialog = CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), parking,
                                                quietDialog, 0);
        const UnicodeTranslation translation{
            set, UINT(hshtab::code_page::ofTable(entryOf(set, hshtab::code_page::kLanguageKey),
                                                 entryOf(set, hshtab::code_page::kCodePageKey), int(GetACP())))};
        if (dialog) {
            translation.translate(dialog);
            EnumChildWindows(dialog, UnicodeTranslation::visit, reinterpret_cast<LPARAM>(&translation));
        }
    }
    freeStringSet(set);
    if (!dialog) {
        std::fprintf(stderr, "show_dialog: dialog %s cannot be created: %lu\n", argv[2], GetLastError());
        return 1;
    }
    HWND window = child ? hostFor(dialog) : dialog;
    SetWindowPos(window, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    UpdateWindow(window);
    pumpFor(1500);

    RECT r;
    GetWindowRect(window, &r);
    if (FILE* ready = std::fopen(argv[4], "w")) {
        std::fprintf(ready, "%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        std::fclose(ready);
    }
    for (int waited = 0; waited < 600 && !exists(argv[5]); ++waited) pumpFor(100);
    DestroyWindow(window);
    if (parking) DestroyWindow(parking);
    return 0;
}
