// Text measurement of controls; see text_measure.h.
#include "preview/win32/text_measure.h"

#include <string>

#include "preview/win32/wide_text.h"

namespace hshtab::preview {

namespace {

// How a kind of control lays out its text.
struct Layout {
    Rect box;
    bool mayWrap = false;
    bool prefixes = true;  // "&" marks an access key
    Alignment alignment = Alignment::left;
};

Alignment buttonAlignment(LONG style, Alignment usual) {
    switch (style & BS_CENTER) {
    case BS_LEFT: return Alignment::left;
    case BS_RIGHT: return Alignment::right;
    case BS_CENTER: return Alignment::center;
    }
    return usual;
}

std::optional<Layout> buttonLayout(LONG style, Rect client) {
    if (style & (BS_BITMAP | BS_ICON)) return std::nullopt;
    Layout layout{client, (style & BS_MULTILINE) != 0};
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: {
        // The raised frame and the focus rectangle inside it.
        const int margin = GetSystemMetrics(SM_CXEDGE) + 1;
        layout.box.left += margin;
        layout.box.right -= margin;
        layout.alignment = buttonAlignment(style, Alignment::center);
        return layout;
    }
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: {
        // The box, and the gap the button leaves between it and the text.
        const int box = GetSystemMetrics(SM_CXMENUCHECK) + 4;
        if (style & BS_LEFTTEXT) layout.box.right -= box;
        else layout.box.left += box;
        layout.alignment = buttonAlignment(style, Alignment::left);
        return layout;
    }
    case BS_GROUPBOX:
        // The caption sits in the frame's top edge, indented from both corners.
        layout.box.left += 8;
        layout.box.right -= 8;
        layout.mayWrap = false;
        layout.alignment = buttonAlignment(style, Alignment::left);
        return layout;
    }
    return std::nullopt;  // owner-drawn, user buttons, split buttons, command links
}

std::optional<Layout> staticLayout(LONG style, Rect client) {
    Layout layout{client};
    layout.prefixes = (style & SS_NOPREFIX) == 0;
    switch (style & SS_TYPEMASK) {
    case SS_LEFT: layout.mayWrap = true; return layout;
    case SS_CENTER: layout.mayWrap = true; layout.alignment = Alignment::center; return layout;
    case SS_RIGHT: layout.mayWrap = true; layout.alignment = Alignment::right; return layout;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: return layout;
    }
    return std::nullopt;  // icons, bitmaps, frames, owner-drawn
}

std::optional<Layout> layoutOf(HWND control, Rect client) {
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    const std::string name = classNameOf(control);
    if (lstrcmpiA(name.c_str(), "Button") == 0) return buttonLayout(style, client);
    if (lstrcmpiA(name.c_str(), "Static") == 0) return staticLayout(style, client);
    return std::nullopt;
}

// Selects the control's font into a screen DC for as long as this object lives.
class ControlDC {
public:
    explicit ControlDC(HWND control) : control_(control), dc_(GetDC(control)) {
        auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        old_ = SelectObject(dc_, font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    }
    ~ControlDC() {
        SelectObject(dc_, old_);
        ReleaseDC(control_, dc_);
    }
    ControlDC(const ControlDC&) = delete;
    ControlDC& operator=(const ControlDC&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND control_;
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace

Rect rectIn(HWND window, HWND dialog) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

std::optional<TextMeasure> measureText(HWND control, HWND dialog) {
    RECT client;
    GetClientRect(control, &client);
    MapWindowPoints(control, dialog, reinterpret_cast<POINT*>(&client), 2);
    const auto layout = layoutOf(control, {client.left, client.top, client.right, client.bottom});
    const std::wstring text = windowTextW(control);
    if (!layout || text.empty()) return std::nullopt;

    const ControlDC dc(control);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.dc(), &metrics);
    // A control shorter than two lines shows one line, however its style would wrap.
    const bool wraps = layout->mayWrap && layout->box.height() >= 2 * metrics.tmHeight;
    UINT flags = DT_CALCRECT | DT_EXPANDTABS | (wraps ? DT_WORDBREAK : DT_SINGLELINE);
    if (!layout->prefixes) flags |= DT_NOPREFIX;
    RECT needed{0, 0, wraps ? layout->box.width() : 0, 0};
    DrawTextW(dc.dc(), text.c_str(), int(text.size()), &needed, flags);

    TextMeasure measure;
    measure.box = layout->box;
    measure.neededWidth = needed.right - needed.left;
    measure.neededHeight = wraps ? needed.bottom - needed.top : 0;  // one line is never cut in height
    measure.wraps = wraps;
    measure.alignment = layout->alignment;
    return measure;
}

}  // namespace hshtab::preview
