// Consoles on Windows; see terminal.h.
#include "platform/terminal.h"

#include <io.h>
#include <windows.h>

namespace hshtab::platform {

bool isColourTerminal(std::FILE* stream) {
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    if (handle == -1) return false;
    const HANDLE console = reinterpret_cast<HANDLE>(handle);
    DWORD mode = 0;
    if (!GetConsoleMode(console, &mode)) return false;  // a pipe, a file or NUL
    // Consoles before Windows 10 print escape sequences as text: no colour there.
    return SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace hshtab::platform
