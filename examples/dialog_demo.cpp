// A host in miniature: opens a string table, creates a dialog from its resources, translates
// it, prints the dialog's texts and closes it again. Given a second table, its "language"
// button switches the open dialog between the two languages, as often as it is pressed.
//
//     dialog_demo TABLE [OTHER_TABLE [--press-switch TIMES]] [--show MILLISECONDS]
//
// --press-switch presses the button that many times itself, printing the texts after each
// press; with --show the dialog stays on screen that long before it closes. It never waits
// for a user.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "dialog_demo_ids.h"
#include "hshtab.hpp"

namespace {

// The two languages of the demo and the translator that remembers the dialog's keys.
struct Languages {
    hshtab::Table shown;
    hshtab::Table other;
    hshtab::DialogTranslator translator;

    void switchOver() {
        std::swap(shown, other);
        translator.retranslate(shown);
    }
};

Languages* languages = nullptr;

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            // What a user typed: translation leaves edit fields and combo boxes alone.
            SetDlgItemTextA(dialog, IDC_NAME, "IDS_DEMO_NAME");
            SetDlgItemTextA(dialog, IDC_LANGUAGE, "Deutsch");
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_SWITCH && languages) languages->switchOver();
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

void printTexts(HWND dialog) {
    std::printf("%-9s %s\n", "caption", textOf(dialog).c_str());
    EnumChildWindows(dialog, printControl, 0);
    std::fflush(stdout);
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

struct Options {
    const char* table = nullptr;
    const char* otherTable = nullptr;
    unsigned long presses = 0;
    unsigned long showMilliseconds = 0;
};

bool parse(int argc, char** argv, Options& options) {
    int next = 1;
    if (next < argc && argv[next][0] != '-') options.table = argv[next++];
    if (next < argc && argv[next][0] != '-') options.otherTable = argv[next++];
    for (; next + 1 < argc; next += 2) {
        if (std::strcmp(argv[next], "--press-switch") == 0 && options.otherTable)
            options.presses = std::strtoul(argv[next + 1], nullptr, 10);
        else if (std::strcmp(argv[next], "--show") == 0)
            options.showMilliseconds = std::strtoul(argv[next + 1], nullptr, 10);
        else
            return false;
    }
    return options.table && next == argc;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: dialog_demo TABLE [OTHER_TABLE [--press-switch TIMES]] [--show MILLISECONDS]\n");
        return 2;
    }
    // A missing or damaged table still gives a Table: the dialog then shows its keys.
    Languages both{hshtab::Table(options.table),
                   options.otherTable ? hshtab::Table(options.otherTable) : hshtab::Table(), {}};
    languages = &both;

    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_DEMO),
                                     nullptr, dialogProc, 0);
    if (!dialog) {
        std::fprintf(stderr, "dialog_demo: %s (error %lu)\n", both.shown.text("IDS_DEMO_NO_DIALOG").data(),
                     GetLastError());
        return 1;
    }
    if (!options.otherTable) ShowWindow(GetDlgItem(dialog, IDC_SWITCH), SW_HIDE);
    both.translator.translate(both.shown, dialog);
    printTexts(dialog);
    for (unsigned long press = 0; press < options.presses; ++press) {
        SendDlgItemMessageA(dialog, IDC_SWITCH, BM_CLICK, 0, 0);
        std::printf("--\n");
        printTexts(dialog);
    }

    ShowWindow(dialog, SW_SHOW);
    keepOnScreen(dialog, DWORD(options.showMilliseconds));
    if (IsWindow(dialog)) DestroyWindow(dialog);
    languages = nullptr;
    return 0;
}
