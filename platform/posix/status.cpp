// POSIX errors as Status.
#include "platform/status.h"

#include <cerrno>
#include <cstring>

namespace hshtab::platform {

Status lastSystemError(const std::string& what) {
    return Status::failure(what.empty() ? std::string(std::strerror(errno)) : what + ": " + std::strerror(errno));
}

}  // namespace hshtab::platform
