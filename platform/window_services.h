// The window operations of the platform itself, for dialog translation (runtime/dialog_text.cpp).
#pragma once

#include "hshtab.h"

namespace hshtab::platform {

// The platform's own five window operations (user32 on Windows); null where the platform
// has no windows of its own to offer.
const WindowServices* platformWindowServices();

// The process's ANSI code page (GetACP); 0 where the platform has none.
int processCodePage();

// Sets `text`, bytes in code page `codePage`, as the Unicode text of `window` (SetWindowTextW),
// each sequence that is no character there as U+FFFD; false where the platform has no
// Unicode windows.
bool setUnicodeWindowText(void* window, const char* text, int codePage);

// Sets the Unicode text `window` holds again, unchanged: where a table's texts are set as
// Unicode, a window may hold characters its text read as bytes would lose. False where the
// platform has no Unicode windows.
bool setOwnTextAgain(void* window);

}  // namespace hshtab::platform
