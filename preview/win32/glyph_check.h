// Characters a font cannot draw: what the user would see as empty boxes. Wine draws a dialog
// with the face the preview gives it and links no other font to it, so the face of the
// control's font is the whole chain a character is looked for in.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace hshtab::preview {

struct MissingGlyph {
    std::wstring character;  // one character: a code unit, or a surrogate pair
    char32_t codePoint = 0;
    std::wstring face;       // of the font that lacks it
};

// The first character of `text` that `font` has no glyph for. Control and formatting
// characters (line breaks, tabs, joiners, marks of direction), which draw nothing, are not
// looked for.
std::optional<MissingGlyph> firstMissingGlyph(HFONT font, const std::wstring& text);

// "U+0928".
std::string codePointName(char32_t codePoint);

}  // namespace hshtab::preview
