// Placeholder window classes; see placeholder_class.h.
#include "preview/win32/placeholder_class.h"

#include "platform/status.h"
#include "preview/win32/wide_text.h"

namespace hshtab::preview {

namespace {


// Serves both WM_PAINT and WM_PRINTCLIENT, so it may use only the DC it is given and must leave
// its font selection as found. A control of class Gauge is labelled "<Gauge>".
void paint(HWND window, HDC dc) {
    RECT box;
    GetClientRect(window, &box);
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, RGB(0xC0, 0xC0, 0xC0));
    FillRect(dc, &box, hatch);
    DeleteObject(hatch);
    FrameRect(dc, &box, GetSysColorBrush(COLOR_GRAYTEXT));
    std::string label = "<";
    label += classNameOf(window);
    label += ">";
    // Zero until WM_SETFONT arrives, hence the stock font fallback. The font belongs to whoever
    // sent it and is not deleted here.
    auto font = reinterpret_cast<HFONT>(GetWindowLongPtrA(window, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, label.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, old);
}

LRESULT CALLBACK placeholderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        SetWindowLongPtrA(window, 0, LONG_PTR(wParam));
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrA(window, 0);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        paint(window, dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        paint(window, reinterpret_cast<HDC>(wParam));
        return 0;
    // Claims the erasing as done, since paint fills the whole client area itself.
    case WM_ERASEBKGND:
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The lookup without an instance finds the system's classes, the second those of this module,
// earlier placeholders included. Two items of one class therefore register it once.
bool isRegistered(const std::string& name) {
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    return GetClassInfoExA(nullptr, name.c_str(), &info) ||
           GetClassInfoExA(GetModuleHandleA(nullptr), name.c_str(), &info);
}

}  // namespace

// Has to run before the dialog is created, as a control of an unknown class cannot be. On failure,
// the classes registered so far stay registered.
std::string registerPlaceholders(const DialogTemplate& dialog) {
    for (const auto& item : dialog.items) {
        if (isRegistered(item.className)) continue;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_GLOBALCLASS;  // found for the controls of the module's instance too
        wc.lpfnWndProc = placeholderProc;
        wc.cbWndExtra = sizeof(LONG_PTR);  // the font
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
        wc.lpszClassName = item.className.c_str();
        if (!RegisterClassExA(&wc))
            return platform::lastSystemError("class " + item.className + " cannot stand in").message();
    }
    return {};
}

// Compares the procedure of the class, not the window's own, so a placeholder that has been
// subclassed is still recognised.
bool isPlaceholder(HWND window) {
    return reinterpret_cast<WNDPROC>(GetClassLongPtrA(window, GCLP_WNDPROC)) == placeholderProc;
}

}  // namespace hshtab::preview
