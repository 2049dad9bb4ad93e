// Characters a font lacks; see glyph_check.h.
#include "preview/win32/glyph_check.h"

#include <cstdio>
#include <vector>

namespace hshtab::preview {

namespace {

// Covers the C0 and C1 controls, the soft hyphen, zero-width characters, direction marks and
// U+FEFF. The plain space, 0x20, is outside these ranges, so a font is still asked for it.
bool drawsNothing(wchar_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

bool isHighSurrogate(wchar_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLowSurrogate(wchar_t c) { return c >= 0xDC00 && c < 0xE000; }

// Holds a memory DC with the font selected. The destructor selects the old object back before
// deleting the DC; the font itself stays the caller's.
class FontDC {
public:
    explicit FontDC(HFONT font) : dc_(CreateCompatibleDC(nullptr)), old_(SelectObject(dc_, font)) {}
    ~FontDC() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    FontDC(const FontDC&) = delete;
    FontDC& operator=(const FontDC&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// Gives the face GDI really selected, which can differ from the name the font was created with.
std::wstring faceOf(HDC dc) {
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    return face;
}

}  // namespace

std::optional<MissingGlyph> firstMissingGlyph(HFONT font, const std::wstring& text) {
    if (text.empty()) return std::nullopt;
    const FontDC dc(font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    std::vector<WORD> glyphs(text.size());
    if (GetGlyphIndicesW(dc.dc(), text.c_str(), int(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
        GDI_ERROR)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // The bounds test comes before the look at the next unit. A high surrogate without its
        // partner counts as a single character.
        const bool pair = isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
        if (drawsNothing(c) || glyphs[i] != 0xFFFF) {
            // Adds 1 for a pair, so that the loop's own increment lands after the low half.
            i += pair;
            continue;
        }
        MissingGlyph missing{std::wstring(1, c), char32_t(c), faceOf(dc.dc())};
        if (pair) {
            missing.character += text[i + 1];
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            missing.codePoint = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
        }
        return missing;
    }
    return std::nullopt;
}

// Pads to at least four digits: 0x928 becomes "U+0928", 0x1F600 becomes "U+1F600".
std::string codePointName(char32_t codePoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(codePoint));
    return name;
}

}  // namespace hshtab::preview
