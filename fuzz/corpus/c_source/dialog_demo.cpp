// A host in miniature: opens a string table, creates a dialog from its resources, translates
// it with one translateDlgText call, prints the dialog's texts and closes it again.
//
//     dialog_demo TABLE [--show MILLISECONDS]
//
// With --show the translated dialog stays on screen that long before it closes; it never
// waits for a user.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialog_demo_ids.h"
#include "hshtab.h"

namespace {

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            // What a user typed: translation leaves edit fields and combo boxes alone.
            SetDlgItemTextA(dialog, IDC_NAME, "IDS_DEMO_NAME");
            SetDlgItemTextA(dialog, IDC_LANGUAGE, "Deutsch");
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) DestroyWindow(dialog);
            return TRUE;
        default:
            return FALSE;
    }
}

std::string classOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string textOf(HWND window) {
    std::string text(std::size_t(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(window, text.data(), int(text.size()))));
    return text;
}

BOOL CALLBACK printControl(HWND control, LPARAM) {
    std::printf("%-9s %s\n", classOf(control).c_str(), textOf(control).c_str());
    return TRUE;
}

// Lets the dialog paint and handle its messages for `milliseconds`.
void keepOnScreen(HWND dialog, DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    MSG message;
    do {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageA(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        if (!IsWindow(dialog)) return;  // closed by its own buttons
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    } while (LONG(end - GetTickCount()) > 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--show") == 0)) {
        std::fprintf(stderr, "usage: dialog_demo TABLE [--show MILLISECONDS]\n");
        return 2;
    }
    // A missing or damaged table still gives a set: the dialog then shows its keys.
    StringSet* texts = initStringSet(argv[1]);

    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_DEMO),
                                     nullptr, dialogProc, 0);
    if (!dialog) {
        std::fprintf(stderr, "dialog_demo: cannot create the dialog (error %lu)\n", GetLastError());
        freeStringSet(texts);
        return 1;
    }
    translateDlgText(texts, dialog);

    std::printf("%-9s %s\n", "caption", textOf(dialog).c_str());
    EnumChildWindows(dialog, printControl, 0);
    std::fflush(stdout);

    ShowWindow(dialog, SW_SHOW);
    keepOnScreen(dialog, argc == 4 ? DWORD(std::strtoul(argv[3], nullptr, 10)) : 0);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    freeStringSet(texts);
    return 0;
}
