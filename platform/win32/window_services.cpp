// The window operations of user32, behind the WindowServices table.
#include "platform/window_services.h"

#include <windows.h>

#include "hshtab_unicode.hpp"

namespace hshtab::platform {

namespace {

// Offers the window calls of user32 to portable code, which sees a window as void* and text as
// bytes. The table's text entries use the ANSI calls; setUnicodeWindowText and setOwnTextAgain go
// round it through hshtab::unicode, with text in UTF-16.
HWND asWindow(void* window) { return static_cast<HWND>(window); }

int getClassName(void* window, char* buffer, int capacity) {
    return GetClassNameA(asWindow(window), buffer, capacity);
}

int getWindowTextLength(void* window) { return GetWindowTextLengthA(asWindow(window)); }

int getWindowText(void* window, char* buffer, int capacity) {
    return GetWindowTextA(asWindow(window), buffer, capacity);
}

int setWindowText(void* window, const char* text) {
    return SetWindowTextA(asWindow(window), text);
}

// EnumChildWindows calls back with the system's calling convention and one LPARAM; this
// carries the portable visitor and its context through it.
struct Visitor {
    int (*visit)(void* window, void* context);
    void* context;
};

BOOL CALLBACK visitChild(HWND window, LPARAM visitor) {
    const auto* v = reinterpret_cast<const Visitor*>(visitor);
    // A visitor that returns 0 ends the enumeration; any other value, 2 as well as 1, goes on.
    return v->visit(window, v->context) ? TRUE : FALSE;
}

int enumChildWindows(void* parent, int (*visit)(void* window, void* context), void* context) {
    // May live on the stack because EnumChildWindows makes its calls before it returns.
    Visitor visitor{visit, context};
    return EnumChildWindows(asWindow(parent), visitChild, reinterpret_cast<LPARAM>(&visitor));
}

// Filled by position, so the order must match the members of WindowServices.
const WindowServices user32 = {getClassName, getWindowTextLength, getWindowText, setWindowText,
                               enumChildWindows};

}  // namespace

const WindowServices* platformWindowServices() { return &user32; }

int processCodePage() { return int(GetACP()); }

bool setUnicodeWindowText(void* window, const char* text, int codePage) {
    const std::wstring wide = hshtab::unicode::toWide(codePage, text);
    return hshtab::unicode::setWindowText(asWindow(window), wide.c_str());
}

bool setOwnTextAgain(void* window) {
    // Read and set as wide text, so characters outside the ANSI code page survive.
    const std::wstring own = hshtab::unicode::windowText(asWindow(window));
    return hshtab::unicode::setWindowText(asWindow(window), own.c_str());
}

}  // namespace hshtab::platform
