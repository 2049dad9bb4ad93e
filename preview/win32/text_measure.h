// Measures a control's text as the control draws it: with its own font (WM_GETFONT), on one
// line, at its line breaks (SS_LEFTNOWORDWRAP), or word-wrapped at its width (other text
// statics, BS_MULTILINE buttons), inside the box that is left after the frame of a push
// button or the box of a check box or radio button; by the ink of its glyphs, not their advance.
#pragma once

#include <windows.h>

#include <optional>

#include "preview/fit.h"

namespace hshtab::preview {

// The measure of a control that shows a text the fit rules judge (statics and buttons that
// draw text), in the coordinates of the dialog's client area; nothing for other controls.
std::optional<TextMeasure> measureText(HWND control, HWND dialog);

// Whether the control draws its text where a user reads it: text statics, buttons and group
// boxes; not icons, bitmaps, frames, owner-drawn controls or any other class.
bool showsItsText(HWND control);

// The control's rectangle in the coordinates of the dialog's client area.
Rect rectIn(HWND window, HWND dialog);

}  // namespace hshtab::preview
