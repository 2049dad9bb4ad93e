// Texts of windows as UTF-8: what a control shows, read in UTF-16 and converted, so the
// findings and the page show the characters the dialog shows, whatever the code page.
#pragma once

#include <windows.h>

#include <string>

namespace hshtab::preview {

std::string toUtf8(const std::wstring& text);
std::wstring widened(const std::string& utf8);
std::wstring windowTextW(HWND window);
// The text as the window's own bytes (the ANSI code page), as translateDlgText sees it.
std::string windowTextA(HWND window);
std::string classNameOf(HWND window);

}  // namespace hshtab::preview
