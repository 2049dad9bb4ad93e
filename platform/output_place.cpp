// The refusal of ReplacementFile; see file_io.h. The same words on every platform, so that a
// message or a test does not depend on where the command runs.
#include <string>

#include "platform/file_io.h"

namespace hshtab::platform {

Status replacementRefusal(const char* path) {
    switch (outputPlace(path)) {
        case OutputPlace::nothing:
        case OutputPlace::file: return Status::ok();
        case OutputPlace::readOnly: return Status::failure("cannot replace " + std::string(path) + ": it is read-only");
        case OutputPlace::stream:
        case OutputPlace::other: break;
    }
    return Status::failure("cannot replace " + std::string(path) + ": it is not a regular file");
}

}  // namespace hshtab::platform
