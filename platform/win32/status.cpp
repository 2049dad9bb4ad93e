// Win32 errors as Status.
#include "platform/status.h"

#include <windows.h>

namespace hshtab::platform {

Status lastSystemError(const std::string& what) {
    // Taken before any other call can overwrite it.
    const DWORD code = GetLastError();
    char text[256] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof text, nullptr);
    // System texts end in a full stop and CR LF, which would break up a message that continues.
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                          text[length - 1] == '.'))
        text[--length] = '\0';
    // No text was found for the code, so its number is given.
    if (length == 0) return Status::failure(what + ": error " + std::to_string(code));
    return Status::failure(what + ": " + text);
}

}  // namespace hshtab::platform
