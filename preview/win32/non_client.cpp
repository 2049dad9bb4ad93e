// Non-client parts of windows in pictures; see non_client.h. Each part follows the order and
// the metrics of user32's own painting, so the picture matches the window on the screen to
// the pixel: edges, frame, caption, menu bar, client edge, scroll bars, size box.
#include "preview/win32/non_client.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <string>

#include "preview/win32/wide_text.h"

namespace hshtab::preview {

namespace {

int metric(int index) { return GetSystemMetrics(index); }

void fillSides(HDC dc, RECT& rect, int width, int height, HBRUSH brush) {
    HGDIOBJ old = SelectObject(dc, brush);
    PatBlt(dc, rect.left, rect.top, rect.right - rect.left, height, PATCOPY);
    PatBlt(dc, rect.left, rect.top, width, rect.bottom - rect.top, PATCOPY);
    PatBlt(dc, rect.left, rect.bottom - height, rect.right - rect.left, height, PATCOPY);
    PatBlt(dc, rect.right - width, rect.top, width, rect.bottom - rect.top, PATCOPY);
    SelectObject(dc, old);
    InflateRect(&rect, -width, -height);
}

struct Window {
    explicit Window(HWND window)
        : handle(window), style(DWORD(GetWindowLongA(window, GWL_STYLE))),
          extended(DWORD(GetWindowLongA(window, GWL_EXSTYLE))) {
        RECT r;
        GetWindowRect(window, &r);
        width = r.right - r.left;
        height = r.bottom - r.top;
    }

    bool hasBigFrame() const { return (style & (WS_THICKFRAME | WS_DLGFRAME)) || (extended & WS_EX_DLGMODALFRAME); }
    bool hasStaticOuterFrame() const {
        return (extended & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE;
    }
    bool hasCaption() const { return (style & WS_CAPTION) == WS_CAPTION; }
    bool isToolWindow() const { return extended & WS_EX_TOOLWINDOW; }

    // Where the frame ends and the caption begins, in window coordinates.
    RECT insideFrame() const {
        RECT r{0, 0, width, height};
        if (style & WS_THICKFRAME) InflateRect(&r, -metric(SM_CXFRAME), -metric(SM_CYFRAME));
        else if (hasBigFrame()) InflateRect(&r, -metric(SM_CXDLGFRAME), -metric(SM_CYDLGFRAME));
        else if (style & WS_BORDER) InflateRect(&r, -metric(SM_CXBORDER), -metric(SM_CYBORDER));
        if (extended & WS_EX_STATICEDGE) InflateRect(&r, -metric(SM_CXBORDER), -metric(SM_CYBORDER));
        return r;
    }

    HWND handle;
    DWORD style, extended;
    int width = 0, height = 0;
};

// The thick frame of a sizable window, then the one pixel between the edge and the inside.
void drawFrame(HDC dc, RECT& rect, const Window& w, bool active) {
    if (w.style & WS_THICKFRAME)
        fillSides(dc, rect, metric(SM_CXFRAME) - metric(SM_CXDLGFRAME), metric(SM_CYFRAME) - metric(SM_CYDLGFRAME),
                  GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
    if (!(w.style & (WS_BORDER | WS_DLGFRAME)) && !(w.extended & WS_EX_DLGMODALFRAME)) return;
    const int colour = (w.extended & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE)) ? COLOR_3DFACE
                       : (w.extended & WS_EX_STATICEDGE)                        ? COLOR_WINDOWFRAME
                       : (w.style & (WS_DLGFRAME | WS_THICKFRAME))              ? COLOR_3DFACE
                                                                                : COLOR_WINDOWFRAME;
    fillSides(dc, rect, metric(SM_CXDLGFRAME) - metric(SM_CXEDGE), metric(SM_CYDLGFRAME) - metric(SM_CYEDGE),
              GetSysColorBrush(colour));
}

TRIVERTEX vertex(LONG x, LONG y, COLORREF colour) {
    return {x, y, COLOR16(GetRValue(colour) << 8), COLOR16(GetGValue(colour) << 8), COLOR16(GetBValue(colour) << 8),
            0xFF00};
}

// Solid behind the icon, a gradient behind the text, solid behind the buttons.
void drawCaptionBar(HDC dc, const RECT& r, const Window& w, bool active) {
    BOOL gradient = FALSE;
    SystemParametersInfoA(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    const COLORREF left = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    if (!gradient) {
        FillRect(dc, &r, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        return;
    }
    const COLORREF right = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    int buttons = metric(SM_CYCAPTION) - 1;
    if ((w.style & WS_SYSMENU) && (w.style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) buttons += 2 * (metric(SM_CXSIZE) + 1);
    const LONG iconEnd = (w.style & WS_SYSMENU) ? std::min(r.left + metric(SM_CXSMICON), r.right) : r.left;
    TRIVERTEX vertices[] = {vertex(r.left, r.top, left), vertex(iconEnd, r.bottom, left),
                            vertex(std::max(iconEnd, r.right - buttons), r.top, right),
                            vertex(r.right, r.bottom, right)};
    GRADIENT_RECT mesh[] = {{0, 1}, {1, 2}, {2, 3}};
    GdiGradientFill(dc, vertices, 4, mesh, 3, GRADIENT_FILL_RECT_H);
}

// The small icon of the window or its class; a dialog without a modal frame falls back to the
// system's.
HICON captionIcon(const Window& w) {
    auto icon = reinterpret_cast<HICON>(SendMessageA(w.handle, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageA(w.handle, WM_GETICON, ICON_BIG, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(w.handle, GCLP_HICONSM));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(w.handle, GCLP_HICON));
    if (!icon && !(w.extended & WS_EX_DLGMODALFRAME))
        icon = static_cast<HICON>(LoadImageA(nullptr, MAKEINTRESOURCEA(32517) /* IDI_WINLOGO */, IMAGE_ICON,
                                             metric(SM_CXSMICON), metric(SM_CYSMICON), LR_DEFAULTCOLOR | LR_SHARED));
    return icon;
}

// One caption button; `fromRight` is its distance from the right end of the inside.
void drawCaptionButton(HDC dc, const Window& w, int fromRight, UINT kind) {
    RECT r = w.insideFrame();
    r.right -= fromRight;
    r.left = r.right - metric(SM_CXSIZE);
    r.bottom = r.top + metric(SM_CYSIZE) - 2;
    r.top += 2;
    r.right -= 2;
    DrawFrameControl(dc, &r, DFC_CAPTION, kind);
    // The caption draws its buttons with the plain raised edge, not the soft one of the frame
    // control (that of a push button).
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
}

std::wstring captionFace;

bool closeIsDisabled(HWND window) {
    const UINT state = GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
    return state == UINT(-1) || (state & (MF_DISABLED | MF_GRAYED));
}

void drawCaptionText(HDC dc, RECT r, const Window& w, bool active) {
    const std::wstring title = windowTextW(w.handle);
    if (title.empty()) return;
    HFONT font = createCaptionFont(w.isToolWindow());
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    SetBkMode(dc, TRANSPARENT);
    r.left += 2;
    DrawTextW(dc, title.c_str(), int(title.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    SelectObject(dc, old);
    DeleteObject(font);
}

void drawCaption(HDC dc, RECT r, const Window& w, bool active) {
    const bool staticLine = (w.extended & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE;
    RECT line{r.left, r.bottom - 1, r.right, r.bottom};
    FillRect(dc, &line, GetSysColorBrush(staticLine ? COLOR_WINDOWFRAME : COLOR_3DFACE));
    r.bottom--;
    drawCaptionBar(dc, r, w, active);
    if ((w.style & WS_SYSMENU) && !w.isToolWindow())
        if (HICON icon = captionIcon(w)) {
            const RECT inside = w.insideFrame();
            DrawIconEx(dc, inside.left + 2, inside.top + (metric(SM_CYCAPTION) - metric(SM_CYSMICON)) / 2, icon,
                       metric(SM_CXSMICON), metric(SM_CYSMICON), 0, nullptr, DI_NORMAL);
            r.left += metric(SM_CXSMICON) + 2;
        }
    if (w.style & WS_SYSMENU) {
        drawCaptionButton(dc, w, 0, DFCS_CAPTIONCLOSE | (closeIsDisabled(w.handle) ? DFCS_INACTIVE : 0));
        r.right -= metric(SM_CYCAPTION) - 1;
        if (w.style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
            drawCaptionButton(dc, w, metric(SM_CXSIZE),
                              DFCS_CAPTIONMAX | ((w.style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE));
            drawCaptionButton(dc, w, 2 * metric(SM_CXSIZE) - 2,
                              DFCS_CAPTIONMIN | ((w.style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE));
            r.right -= 2 * (metric(SM_CXSIZE) + 1);
        }
    }
    drawCaptionText(dc, r, w, active);
}

// user32 draws menu bars through this export, which the headers do not declare.
using DrawMenuBarTempFunction = DWORD(WINAPI*)(HWND, HDC, LPRECT, HMENU, HFONT);

void drawMenuBar(HDC dc, RECT r, HMENU menu, HWND window) {
    static const auto draw = reinterpret_cast<DrawMenuBarTempFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "DrawMenuBarTemp")));
    if (draw) draw(window, dc, &r, menu, nullptr);
}

// The pattern of alternate pixels scroll bars show when their colour would be the window's.
HBRUSH halftoneBrush() {
    static const WORD kPattern[] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    static HBRUSH brush = [] {
        HBITMAP bits = CreateBitmap(8, 8, 1, 1, kPattern);
        HBRUSH made = CreatePatternBrush(bits);
        DeleteObject(bits);
        return made;
    }();
    return brush;
}

HBRUSH scrollBarBrush(HDC dc) {
    SetTextColor(dc, GetSysColor(COLOR_3DFACE));
    SetBkColor(dc, GetSysColor(COLOR_3DHILIGHT));
    if (GetSysColor(COLOR_3DHILIGHT) == GetSysColor(COLOR_WINDOW)) return halftoneBrush();
    return GetSysColorBrush(COLOR_SCROLLBAR);
}

// Where a scroll bar's parts lie, in window coordinates: the bar, the length of an arrow
// button, and the thumb (begin == end: none) measured from the start of the bar.
struct ScrollBarLayout {
    RECT bar{};
    bool vertical = true;
    int arrow = 0;
    int thumbBegin = 0, thumbEnd = 0;
    bool arrowsOff[2]{};  // the first and the last arrow cannot be pressed
    bool disabled = false;

    RECT part(int begin, int end) const {
        RECT r = bar;
        if (vertical) r.top = bar.top + begin, r.bottom = bar.top + end;
        else r.left = bar.left + begin, r.right = bar.left + end;
        return r;
    }
    int length() const { return vertical ? bar.bottom - bar.top : bar.right - bar.left; }
};

bool layOut(const Window& w, LONG which, ScrollBarLayout& layout) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(w.handle, which, &info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) return false;
    RECT window;
    GetWindowRect(w.handle, &window);
    layout.bar = info.rcScrollBar;
    OffsetRect(&layout.bar, -window.left, -window.top);
    layout.vertical = which == OBJID_VSCROLL;
    // Arrows keep their full size until the bar is too short for them and a few pixels more.
    const int length = layout.length();
    const int full = metric(layout.vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    layout.arrow = length > 2 * full + 4 ? full : length > 4 ? (length - 4) / 2 : 0;
    if (info.xyThumbTop > 0 && info.xyThumbBottom > info.xyThumbTop)
        layout.thumbBegin = info.xyThumbTop, layout.thumbEnd = info.xyThumbBottom;
    layout.disabled = info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE;
    layout.arrowsOff[0] = layout.disabled || (info.rgstate[1] & STATE_SYSTEM_UNAVAILABLE);
    layout.arrowsOff[1] = layout.disabled || (info.rgstate[5] & STATE_SYSTEM_UNAVAILABLE);
    return true;
}

void drawClassicScrollBar(HDC dc, const ScrollBarLayout& s) {
    const int length = s.length();
    if (s.arrow) {
        RECT first = s.part(0, s.arrow), last = s.part(length - s.arrow, length);
        DrawFrameControl(dc, &first, DFC_SCROLL,
                         (s.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | (s.arrowsOff[0] ? DFCS_INACTIVE : 0));
        DrawFrameControl(dc, &last, DFC_SCROLL,
                         (s.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | (s.arrowsOff[1] ? DFCS_INACTIVE : 0));
    }
    const RECT track = s.part(s.arrow, length - s.arrow);
    HGDIOBJ old = SelectObject(dc, scrollBarBrush(dc));
    PatBlt(dc, track.left, track.top, track.right - track.left, track.bottom - track.top, PATCOPY);
    SelectObject(dc, old);
    if (s.thumbEnd == s.thumbBegin) return;
    RECT thumb = s.part(s.thumbBegin, s.thumbEnd);
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// With a visual style active, scroll bars are drawn by the theme; only a disabled window
// shows its bars disabled.
void drawThemedScrollBar(HDC dc, HTHEME theme, const ScrollBarLayout& s, bool windowDisabled) {
    const int length = s.length();
    const int arrowState = windowDisabled ? ABS_UPDISABLED : ABS_UPNORMAL;  // of the first arrow; the others follow
    const int state = windowDisabled ? SCRBS_DISABLED : SCRBS_NORMAL;
    const int firstArrow = s.vertical ? arrowState : arrowState + (ABS_LEFTNORMAL - ABS_UPNORMAL);
    const int lastArrow = s.vertical ? arrowState + (ABS_DOWNNORMAL - ABS_UPNORMAL)
                                     : arrowState + (ABS_RIGHTNORMAL - ABS_UPNORMAL);
    RECT r = s.part(0, s.arrow);
    DrawThemeBackground(theme, dc, SBP_ARROWBTN, firstArrow, &r, nullptr);
    r = s.part(length - s.arrow, length);
    DrawThemeBackground(theme, dc, SBP_ARROWBTN, lastArrow, &r, nullptr);
    const bool thumb = s.thumbEnd > s.thumbBegin;
    if (thumb) {
        r = s.part(s.arrow, s.thumbBegin);
        DrawThemeBackground(theme, dc, s.vertical ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ, state, &r, nullptr);
        r = s.part(s.thumbBegin, s.thumbEnd);
        const int thumbPart = s.vertical ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ;
        DrawThemeBackground(theme, dc, thumbPart, state, &r, nullptr);
        const int gripperPart = s.vertical ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ;
        SIZE gripper{};
        MARGINS margins{};
        if (SUCCEEDED(GetThemePartSize(theme, dc, gripperPart, state, nullptr, TS_DRAW, &gripper)) &&
            SUCCEEDED(GetThemeMargins(theme, dc, thumbPart, state, TMT_CONTENTMARGINS, &r, &margins))) {
            const int room = s.thumbEnd - s.thumbBegin;
            const int needed = s.vertical ? gripper.cy + margins.cyTopHeight + margins.cyBottomHeight
                                          : gripper.cx + margins.cxLeftWidth + margins.cxRightWidth;
            if (needed <= room) DrawThemeBackground(theme, dc, gripperPart, state, &r, nullptr);
        }
    }
    r = s.part(thumb ? s.thumbEnd : s.arrow, length - s.arrow);
    DrawThemeBackground(theme, dc, s.vertical ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ, state, &r, nullptr);
}

void drawScrollBar(HDC dc, const Window& w, LONG which) {
    ScrollBarLayout layout;
    if (!layOut(w, which, layout)) return;
    if (HTHEME theme = OpenThemeData(nullptr, L"Scrollbar")) {
        drawThemedScrollBar(dc, theme, layout, !IsWindowEnabled(w.handle));
        CloseThemeData(theme);
    } else {
        drawClassicScrollBar(dc, layout);
    }
}

// The corner between two scroll bars, in `inside` (the frame and edges taken off). The bars
// run one pixel into it.
void drawSizeBox(HDC dc, const Window& w, const RECT& inside) {
    RECT box{inside.right - metric(SM_CXVSCROLL) + 1, inside.bottom - metric(SM_CYHSCROLL) + 1, inside.right,
             inside.bottom};
    if (w.style & WS_BORDER) box.right++, box.bottom++;
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
}

// The top of the client area in window coordinates.
int clientTop(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return origin.y - r.top;
}

}  // namespace

void drawNonClient(HWND handle, HDC dc) {
    const Window w(handle);
    // A dialog in the preview is drawn as one without the focus: the hidden window may be
    // the active one of this process, but it never holds the user's keyboard (and a dialog
    // shown under a display without window manager looks the same).
    const bool active = false;
    RECT rect{0, 0, w.width, w.height};
    if (w.hasStaticOuterFrame()) DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    else if (w.hasBigFrame()) DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    drawFrame(dc, rect, w, active);
    if (w.hasCaption()) {
        RECT bar = rect;
        bar.bottom = rect.top + metric(w.isToolWindow() ? SM_CYSMCAPTION : SM_CYCAPTION);
        rect.top = bar.bottom;
        drawCaption(dc, bar, w, active);
    }
    HMENU menu = (w.style & WS_CHILD) ? nullptr : GetMenu(handle);
    if (menu && IsMenu(menu)) {
        // The bar is as tall as the layout made it: what lies between the caption and the
        // client area, less the line below the bar and the client edge.
        const int edge = (w.extended & WS_EX_CLIENTEDGE) ? metric(SM_CYEDGE) : 0;
        RECT bar{rect.left, rect.top, rect.right, clientTop(handle) - 1 - edge};
        drawMenuBar(dc, bar, menu, handle);
        rect.top = bar.bottom + 1;
    }
    if (w.extended & WS_EX_CLIENTEDGE) DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (w.style & WS_VSCROLL) drawScrollBar(dc, w, OBJID_VSCROLL);
    if (w.style & WS_HSCROLL) drawScrollBar(dc, w, OBJID_HSCROLL);
    if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) drawSizeBox(dc, w, rect);
}

void setCaptionFace(const std::wstring& face) { captionFace = face; }

HFONT createCaptionFont(bool toolWindow) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW font = toolWindow ? metrics.lfSmCaptionFont : metrics.lfCaptionFont;
    if (!captionFace.empty()) lstrcpynW(font.lfFaceName, captionFace.c_str(), LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

}  // namespace hshtab::preview
