// Measures a control's text as the control draws it: with its own font (WM_GETFONT), on one
// line or word-wrapped at its width for multi-line statics and buttons, inside the box that
// is left after the frame of a push button or the box of a check box or radio button.
#pragma once

#include <windows.h>

#include <optional>

#include "preview/fit.h"

namespace hshtab::preview {

// The measure of a control that shows a text the fit rules judge (statics and buttons that
// draw text), in the coordinates of the dialog's client area; nothing for other controls.
std::optional<TextMeasure> measureText(HWND control, HWND dialog);

// The control's rectangle in the coordinates of the dialog's client area.
Rect rectIn(HWND window, HWND dialog);

}  // namespace hshtab::preview
