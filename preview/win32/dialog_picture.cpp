// Pictures of dialogs; see dialog_picture.h.
#include "preview/win32/dialog_picture.h"

#include <algorithm>
#include <string>

#include "preview/win32/non_client.h"
#include "preview/win32/wide_text.h"

namespace hshtab::preview {

namespace {

// A memory DC with a bitmap of its own, compatible with the screen.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, std::max(width, 1), std::max(height, 1));
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    // The bitmap is read out of the DC, as GetDIBits requires.
    void readPixels(BITMAPINFO& info, void* pixels) const {
        SelectObject(dc_, old_);
        GetDIBits(dc_, bitmap_, 0, UINT(height_), pixels, &info, DIB_RGB_COLORS);
        SelectObject(dc_, bitmap_);
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

bool shownInDialog(HWND window, HWND dialog) {
    for (HWND w = window; w && w != dialog; w = GetParent(w))
        if (!(GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE)) return false;
    return true;
}

bool isGroupBox(HWND window) {
    return lstrcmpiA(classNameOf(window).c_str(), "Button") == 0 &&
           (GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Edit fields and list boxes paint their background when painted on the screen (from the
// colour their parent gives them), but not when printed.
bool fillsItsClientArea(HWND window) {
    const std::string name = classNameOf(window);
    return (lstrcmpiA(name.c_str(), "Edit") == 0 && !(GetWindowLongA(window, GWL_STYLE) & ES_READONLY)) ||
           lstrcmpiA(name.c_str(), "ListBox") == 0;
}

// A drop-down list paints its text field only while it is visible on the screen; holding the
// focus, as the first control of a dialog does, the field is highlighted. Its list holds no
// item here, so there is no text to draw in it.
void drawFocusedListField(HWND window, HDC dc) {
    if (GetFocus() != window || lstrcmpiA(classNameOf(window).c_str(), "ComboBox") != 0) return;
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    if ((style & 3) != CBS_DROPDOWNLIST || (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) return;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(window, &info)) return;
    RECT field = info.rcItem;
    InflateRect(&field, -1, -1);
    FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
    DrawFocusRect(dc, &field);
}

// The children of `parent` in the order they paint on the screen: from the top of the Z order
// (the first control of the template) down, so where controls overlap the later one shows;
// group boxes first, so a group box never covers the controls inside its frame.
std::vector<HWND> paintOrder(HWND parent) {
    std::vector<HWND> children;
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        children.push_back(w);
    std::stable_partition(children.begin(), children.end(), isGroupBox);
    return children;
}

// Where a window and its client area lie in the picture, whose origin is the dialog's window.
RECT windowInPicture(HWND window, HWND dialog) {
    RECT r, dialogRect;
    GetWindowRect(window, &r);
    GetWindowRect(dialog, &dialogRect);
    OffsetRect(&r, -dialogRect.left, -dialogRect.top);
    return r;
}

POINT clientOffset(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return {origin.x - r.left, origin.y - r.top};
}

// The client area of a window in the picture.
RECT clientInPicture(HWND window, HWND dialog) {
    RECT client;
    GetClientRect(window, &client);
    const RECT r = windowInPicture(window, dialog);
    const POINT offset = clientOffset(window);
    OffsetRect(&client, r.left + offset.x, r.top + offset.y);
    return client;
}

// The window into `target` at its place, over what lies beneath it and within `clip` (the
// client areas of its ancestors, which clip it on the screen too): its client area printed
// into a bitmap of its own, then the non-client parts drawn around it; then its descendants.
void printWindowTree(HWND window, HWND dialog, HDC target, const RECT& clip) {
    const RECT r = windowInPicture(window, dialog);
    const Canvas own(r.right - r.left, r.bottom - r.top);
    // What lies beneath shows through wherever the control draws nothing of its own.
    BitBlt(own.dc(), 0, 0, own.width(), own.height(), target, r.left, r.top, SRCCOPY);
    RECT client;
    GetClientRect(window, &client);
    const POINT offset = clientOffset(window);
    {
        const Canvas inside(client.right, client.bottom);
        BitBlt(inside.dc(), 0, 0, inside.width(), inside.height(), own.dc(), offset.x, offset.y, SRCCOPY);
        if (fillsItsClientArea(window)) FillRect(inside.dc(), &client, GetSysColorBrush(COLOR_WINDOW));
        SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(inside.dc()), PRF_CLIENT | PRF_ERASEBKGND);
        drawFocusedListField(window, inside.dc());
        BitBlt(own.dc(), offset.x, offset.y, inside.width(), inside.height(), inside.dc(), 0, 0, SRCCOPY);
    }
    drawNonClient(window, own.dc());
    RECT shown;
    if (IntersectRect(&shown, &r, &clip))
        BitBlt(target, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, own.dc(),
               shown.left - r.left, shown.top - r.top, SRCCOPY);
    RECT inner;
    const RECT clientArea = clientInPicture(window, dialog);
    if (!IntersectRect(&inner, &clip, &clientArea)) return;
    for (HWND child : paintOrder(window))
        if (shownInDialog(child, dialog)) printWindowTree(child, dialog, target, inner);
}

}  // namespace

DialogPicture::DialogPicture(HWND dialog) {
    RECT window;
    GetWindowRect(dialog, &window);
    clientOrigin_ = clientOffset(dialog);
    width_ = window.right - window.left;
    height_ = window.bottom - window.top;

    const Canvas canvas(width_, height_);
    const RECT whole{0, 0, width_, height_};
    FillRect(canvas.dc(), &whole, GetSysColorBrush(COLOR_BTNFACE));
    printWindowTree(dialog, dialog, canvas.dc(), whole);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    pixels_.assign(std::size_t(stride()) * std::size_t(height_), 0);
    canvas.readPixels(info, pixels_.data());
}

}  // namespace hshtab::preview
