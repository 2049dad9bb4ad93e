// Stand-ins for the window classes a program registers itself: the preview runs none of the
// program's code, so each such class is registered here under its own name (GetClassName,
// and so translateDlgText, see the same name as in the program) with a window procedure that
// draws a hatched box labelled with the class name.
#pragma once

#include <windows.h>

#include <string>

#include "preview/dialog_template.h"

namespace hshtab::preview {

// Registers a placeholder for every class of the template that no one has registered.
// Returns the first class that could not be registered, with the system's reason, or "".
std::string registerPlaceholders(const DialogTemplate& dialog);

// Whether a window is one of these placeholders.
bool isPlaceholder(HWND window);

}  // namespace hshtab::preview
