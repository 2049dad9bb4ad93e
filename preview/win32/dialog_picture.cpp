// Pictures of dialogs; see dialog_picture.h.
#include "preview/win32/dialog_picture.h"

#include <algorithm>
#include <set>
#include <string>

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

// A control's border, which printing its non-client area leaves out, drawn over the whole
// picture once every control is in place. Edit fields draw their own border and drop
// WS_BORDER from their style, so the template says whether they have one.
void drawBorder(HWND window, HDC dc, RECT whole, const std::set<long>& bordered) {
    const LONG extended = GetWindowLongA(window, GWL_EXSTYLE);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    if ((extended & WS_EX_CLIENTEDGE) || (!(style & WS_BORDER) && bordered.count(GetDlgCtrlID(window))))
        FrameRect(dc, &whole, GetSysColorBrush(COLOR_BTNSHADOW));
    else if (style & WS_BORDER)
        FrameRect(dc, &whole, GetSysColorBrush(COLOR_WINDOWFRAME));
}

void drawBorders(HWND dialog, HDC dc, POINT dialogClientAt, const DialogTemplate& dialogTemplate) {
    std::set<long> bordered;  // controls the template gives a border
    for (const auto& item : dialogTemplate.items)
        if (item.style & WS_BORDER) bordered.insert(long(item.id));
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!shownInDialog(child, dialog)) continue;
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
        OffsetRect(&r, dialogClientAt.x, dialogClientAt.y);
        drawBorder(child, dc, r, bordered);
    }
}

// The children of `parent` in the order they paint: from the bottom of the Z order up, with
// group boxes first, so a group box never covers the controls inside its frame.
std::vector<HWND> paintOrder(HWND parent) {
    std::vector<HWND> children;
    for (HWND w = GetWindow(GetWindow(parent, GW_CHILD), GW_HWNDLAST); w; w = GetWindow(w, GW_HWNDPREV))
        children.push_back(w);
    std::stable_partition(children.begin(), children.end(), isGroupBox);
    return children;
}

// The window and its descendants into `target`, where the dialog's client area starts at
// `dialogClientAt`.
void printWindowTree(HWND window, HWND dialog, HDC target, POINT dialogClientAt) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    const Canvas own(r.right - r.left, r.bottom - r.top);
    // What lies beneath shows through wherever the control draws nothing of its own.
    BitBlt(own.dc(), 0, 0, own.width(), own.height(), target, dialogClientAt.x + r.left,
           dialogClientAt.y + r.top, SRCCOPY);
    if (fillsItsClientArea(window)) {
        RECT client;
        GetClientRect(window, &client);
        MapWindowPoints(window, dialog, reinterpret_cast<POINT*>(&client), 2);
        OffsetRect(&client, -r.left, -r.top);
        FillRect(own.dc(), &client, GetSysColorBrush(COLOR_WINDOW));
    }
    SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(own.dc()), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    BitBlt(target, dialogClientAt.x + r.left, dialogClientAt.y + r.top, own.width(), own.height(), own.dc(), 0, 0, SRCCOPY);
    for (HWND child : paintOrder(window))
        if (shownInDialog(child, dialog)) printWindowTree(child, dialog, target, dialogClientAt);
}

void drawFrame(HDC dc, HWND dialog, RECT whole, RECT client) {
    FillRect(dc, &whole, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &whole, EDGE_RAISED, BF_RECT);
    if (!(GetWindowLongA(dialog, GWL_STYLE) & WS_CAPTION) || client.top <= 4) return;
    const int border = client.left;
    RECT caption{border, border, whole.right - border, client.top - 1};
    FillRect(dc, &caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    caption.left += 4;
    const std::wstring title = windowTextW(dialog);
    DrawTextW(dc, title.c_str(), int(title.size()), &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(font);
}

}  // namespace

DialogPicture::DialogPicture(HWND dialog, const DialogTemplate& dialogTemplate) {
    RECT window, client;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    clientOrigin_ = {origin.x - window.left, origin.y - window.top};
    width_ = window.right - window.left;
    height_ = window.bottom - window.top;

    const Canvas canvas(width_, height_);
    const RECT whole{0, 0, width_, height_};
    const RECT clientInPicture{clientOrigin_.x, clientOrigin_.y, clientOrigin_.x + client.right,
                               clientOrigin_.y + client.bottom};
    drawFrame(canvas.dc(), dialog, whole, clientInPicture);
    {
        const Canvas background(client.right, client.bottom);
        SendMessageA(dialog, WM_PRINT, reinterpret_cast<WPARAM>(background.dc()), PRF_CLIENT | PRF_ERASEBKGND);
        BitBlt(canvas.dc(), clientOrigin_.x, clientOrigin_.y, client.right, client.bottom, background.dc(), 0, 0, SRCCOPY);
    }
    for (HWND child : paintOrder(dialog))
        if (shownInDialog(child, dialog)) printWindowTree(child, dialog, canvas.dc(), clientOrigin_);
    drawBorders(dialog, canvas.dc(), clientOrigin_, dialogTemplate);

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
