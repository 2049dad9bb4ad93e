// Shows one dialog for real, so that a screenshot of it can be held against the preview's
// picture of the same dialog:
//     show_dialog MODULE DIALOG TABLE READY DONE
// MODULE is a program or DLL opened as data, or "-" for the dialogs this program holds
// (preview_screen_fixture.rc and preview_fixture.rc, whose window class "FixtureChart" it
// registers, drawing nothing); DIALOG a number or a name. The dialog is created from the
// module as a program would create it, with a dialog procedure that does nothing, translated
// with TABLE, placed at (20, 20) and shown (a child dialog in a frameless window of its size). Once it is painted, READY receives "X Y WIDTH
// HEIGHT" of its window; the program ends when the file DONE appears (or after a minute).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hshtab.h"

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

bool exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

LPCSTR dialogName(const char* text) {
    char* end = nullptr;
    const unsigned long number = std::strtoul(text, &end, 10);
    return *end == '\0' && number > 0 && number < 0x10000 ? MAKEINTRESOURCEA(number) : text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: show_dialog MODULE DIALOG TABLE READY DONE\n");
        return 2;
    }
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
    HWND dialog = CreateDialogParamA(instance, dialogName(argv[2]), parking, quietDialog, 0);
    if (!dialog) {
        std::fprintf(stderr, "show_dialog: dialog %s cannot be created: %lu\n", argv[2], GetLastError());
        return 1;
    }
    StringSet* set = initStringSet(argv[3]);
    translateDlgText(set, dialog);
    freeStringSet(set);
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
