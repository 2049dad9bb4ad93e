// Text measurement of controls; see text_measure.h.
#include "preview/win32/text_measure.h"

#include <algorithm>
#include <string>
#include <vector>

#include "preview/win32/wide_text.h"

namespace hshtab::preview {

namespace {

// How a control breaks its text into lines: DT_SINGLELINE, at its line breaks only, or
// word-wrapped at its width (DT_WORDBREAK) as well.
enum class Breaking { singleLine, atLineBreaks, wordWrap };

// How a kind of control lays out its text.
struct Layout {
    Rect box;
    Breaking breaking = Breaking::singleLine;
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
    Layout layout{client, (style & BS_MULTILINE) ? Breaking::wordWrap : Breaking::singleLine};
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
        if (style & BS_PUSHLIKE) return buttonLayout((style & ~BS_TYPEMASK) | BS_PUSHBUTTON, client);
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
        layout.breaking = Breaking::singleLine;
        layout.alignment = buttonAlignment(style, Alignment::left);
        return layout;
    }
    return std::nullopt;  // owner-drawn, user buttons, split buttons, command links
}

std::optional<Layout> staticLayout(LONG style, Rect client) {
    // A static centred vertically draws one line; the others wrap, but for these two.
    const Breaking wrapping = (style & SS_CENTERIMAGE) ? Breaking::singleLine : Breaking::wordWrap;
    Layout layout{client, wrapping};
    layout.prefixes = (style & SS_NOPREFIX) == 0;
    switch (style & SS_TYPEMASK) {
    case SS_LEFT: return layout;
    case SS_CENTER: layout.alignment = Alignment::center; return layout;
    case SS_RIGHT: layout.alignment = Alignment::right; return layout;
    case SS_SIMPLE: layout.breaking = Breaking::singleLine; return layout;
    case SS_LEFTNOWORDWRAP:
        if (wrapping == Breaking::wordWrap) layout.breaking = Breaking::atLineBreaks;
        return layout;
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

// The lines of a text, at LF or CR LF.
std::vector<std::wstring> linesOf(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::wstring::npos) return lines;
        start = end + 1;
    }
}

// The words of a line, each with the white space before it: "a  b" is "a", "  b".
std::vector<std::wstring> wordsOf(const std::wstring& line) {
    std::vector<std::wstring> words;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t word = std::min(line.find_first_not_of(L" \t", start), line.size());
        const std::size_t end = std::min(line.find_first_of(L" \t", word), line.size());
        words.push_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

// "&Help" as drawn, "Help": a single "&" marks the access key, "&&" is drawn as "&".
std::wstring withoutPrefixes(const std::wstring& text) {
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && ++i == text.size()) break;
        shown += text[i];
    }
    return shown;
}

std::wstring withoutTrailingSpace(std::wstring text) {
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.pop_back();
    return text;
}

// Widths of texts in the font selected into a DC. A text's ink, not its advance, decides
// whether it is cut: a line ends where its last glyph's ink ends, which the glyph's C width
// (the space after its ink, negative where the ink overhangs) sets apart from the advance.
class InkMeter {
public:
    InkMeter(HDC dc, bool prefixes) : dc_(dc), prefixes_(prefixes) { GetTextMetricsW(dc, &metrics_); }

    int lineHeight() const { return metrics_.tmHeight; }

    // A line as the control draws it: without its access key marks and its white space at the end.
    std::wstring drawn(const std::wstring& line) const {
        return withoutTrailingSpace(prefixes_ ? withoutPrefixes(line) : line);
    }

    int ink(const std::wstring& line) const {
        const std::wstring shown = drawn(line);
        if (shown.empty()) return 0;
        RECT r{0, 0, 0, 0};
        DrawTextW(dc_, shown.c_str(), int(shown.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
        ABC abc{};
        const UINT last = shown.back();
        if (!GetCharABCWidthsW(dc_, last, last, &abc)) abc.abcC = 0;  // not a TrueType font
        return r.right - r.left - abc.abcC;
    }

    // The advance of a line without the white space at its end, which takes no room.
    int advance(const std::wstring& line) const {
        const std::wstring shown = drawn(line);
        if (shown.empty()) return 0;
        RECT r{0, 0, 0, 0};
        DrawTextW(dc_, shown.c_str(), int(shown.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
        return r.right - r.left;
    }

    // The longest start of a line whose ink ends inside `width`: what the box shows of it.
    std::wstring shownPart(const std::wstring& line, int width) const {
        std::wstring shown = drawn(line);
        const InkMeter plain(dc_, false);
        while (!shown.empty() && plain.ink(shown) > width) shown.pop_back();
        return withoutTrailingSpace(shown);
    }

private:
    HDC dc_;
    bool prefixes_;
    TEXTMETRICW metrics_{};
};

// The lines a word-wrapping control breaks the text into at `width`: at its line breaks, and
// before a word that would take the line past the width (a word wider than the box stays
// whole on a line of its own, cut at the box); white space ending a line takes no room.
std::vector<std::wstring> wrapped(const std::wstring& text, int width, const InkMeter& meter) {
    std::vector<std::wstring> lines;
    for (const auto& line : linesOf(text)) {
        std::wstring current;
        for (const auto& word : wordsOf(line)) {
            const std::wstring longer = current + word;
            if (current.empty() || meter.advance(longer) <= width) {
                current = longer;
                continue;
            }
            lines.push_back(current);
            current = word.substr(std::min(word.find_first_not_of(L" \t"), word.size()));
        }
        lines.push_back(current);
    }
    return lines;
}

// What the lines need and what of them the box shows.
void judgeLines(const std::vector<std::wstring>& lines, const InkMeter& meter, TextMeasure& measure) {
    const int width = measure.box.width();
    const int height = std::max(1, meter.lineHeight());
    measure.lines = int(lines.size());
    measure.neededHeight = measure.lines * height;
    measure.linesShown = std::max(1, measure.box.height() / height);
    bool cut = measure.lines > measure.linesShown;
    std::wstring shown;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int ink = meter.ink(lines[i]);
        measure.neededWidth = std::max(measure.neededWidth, ink);
        if (int(i) >= measure.linesShown) continue;
        const std::wstring part = ink > width ? meter.shownPart(lines[i], width) : meter.drawn(lines[i]);
        cut = cut || ink > width;
        if (!part.empty()) shown += (shown.empty() ? L"" : L" ") + part;
    }
    if (cut) measure.shownOnly = toUtf8(shown);
}

}  // namespace

Rect rectIn(HWND window, HWND dialog) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

bool showsItsText(HWND control) { return layoutOf(control, {}).has_value(); }

std::optional<TextMeasure> measureText(HWND control, HWND dialog) {
    RECT client;
    GetClientRect(control, &client);
    MapWindowPoints(control, dialog, reinterpret_cast<POINT*>(&client), 2);
    const auto layout = layoutOf(control, {client.left, client.top, client.right, client.bottom});
    const std::wstring text = windowTextW(control);
    if (!layout || text.empty()) return std::nullopt;

    const ControlDC dc(control);
    const InkMeter meter(dc.dc(), layout->prefixes);
    TextMeasure measure;
    measure.box = layout->box;
    measure.alignment = layout->alignment;
    switch (layout->breaking) {
    case Breaking::singleLine:
        measure.neededWidth = meter.ink(text);
        break;
    case Breaking::atLineBreaks:
    case Breaking::wordWrap: {
        const auto lines = layout->breaking == Breaking::wordWrap ? wrapped(text, layout->box.width(), meter)
                                                                  : linesOf(text);
        judgeLines(lines, meter, measure);
        break;
    }
    }
    return measure;
}

}  // namespace hshtab::preview
