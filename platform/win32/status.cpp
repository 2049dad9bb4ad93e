// Win32 errors as Status.
#include "platform/status.h"

#include <windows.h>

namespace hshtab::platform {

// Turns the calling thread's last Win32 error into a failure Status, trimming the system's line
// end and full stop so that "Access is denied." reads "cannot write x: Access is denied".
Status lastSystemError(const std::string& what) {
    // Read first, since later calls may change it.
    const DWORD code = GetLastError();
    char text[256] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                          text[length - 1] == '.'))
        text[--length] = '\0';
    const std::string said = length == 0 ? "error " + std::to_string(code) : std::string(text);
    return Status::failure(what.empty() ? said : what + ": " + said);
}

}  // namespace hshtab::platform
