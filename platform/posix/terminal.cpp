// Terminals on POSIX systems; see terminal.h.
#include "platform/terminal.h"

#include <unistd.h>

namespace hshtab::platform {

bool isColourTerminal(std::FILE* stream) {
    const int descriptor = fileno(stream);
    return descriptor >= 0 && isatty(descriptor) == 1;
}

}  // namespace hshtab::platform
