// Shows one dialog for real, so that a screenshot of it can be held against the preview's
// picture of the same dialog:
//     show_dialog MODULE DIALOG TABLE READY DONE
// MODULE is a program or DLL opened as data, or "-" for the dialogs this program holds
// (preview_screen_fixture.rc); DIALOG a number or a name. The dialog is created from the
// module as a program would create it, with a dialog procedure that does nothing, translated
// with TABLE, placed at (20, 20) and shown. Once it is painted, READY receives "X Y WIDTH
// HEIGHT" of its window; the program ends when the file DONE appears (or after a minute).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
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
    HWND dialog = CreateDialogParamA(instance, dialogName(argv[2]), nullptr, quietDialog, 0);
    if (!dialog) {
        std::fprintf(stderr, "show_dialog: dialog %s cannot be created: %lu\n", argv[2], GetLastError());
        return 1;
    }
    StringSet* set = initStringSet(argv[3]);
    translateDlgText(set, dialog);
    freeStringSet(set);
    SetWindowPos(dialog, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(dialog);
    UpdateWindow(dialog);
    pumpFor(1500);

    RECT r;
    GetWindowRect(dialog, &r);
    if (FILE* ready = std::fopen(argv[4], "w")) {
        std::fprintf(ready, "%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        std::fclose(ready);
    }
    for (int waited = 0; waited < 600 && !exists(argv[5]); ++waited) pumpFor(100);
    DestroyWindow(dialog);
    return 0;
}
