// The parts of a window outside its client area, drawn into a picture as the window manager
// of user32 draws them on the screen: the frame and its edges (raised, sunken, static), the
// caption with its icon and buttons, the menu bar, and the scroll bars (in the visual style,
// when one is active, as user32 then draws them). Printing a window
// (WM_PRINT with PRF_NONCLIENT) leaves all of them out under Wine.
#pragma once

#include <windows.h>

#include <string>

namespace hshtab::preview {

// Draws the non-client parts of `window` into `dc`, whose origin is the window's top left
// corner, as a window DC's is. The caption and frame are drawn inactive.
void drawNonClient(HWND window, HDC dc);

// The face captions are drawn in, as a Windows of the table's language has its caption font
// (the system's size and weight kept); empty for the system's own.
void setCaptionFace(const std::wstring& face);
// The caption font as drawn: the system's with that face. The caller deletes it.
HFONT createCaptionFont(bool toolWindow);

}  // namespace hshtab::preview
