// POSIX errors as Status.
#include "platform/status.h"

#include <cerrno>
#include <cstring>

namespace hshtab::platform {

Status lastSystemError(const std::string& what) {
    return Status::failure(what + ": " + std::strerror(errno));
}

}  // namespace hshtab::platform
