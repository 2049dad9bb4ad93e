// PNG files of dialog pictures, encoded by the Windows imaging component and written like
// every output of the project: to a temporary file, flushed and renamed into place.
#pragma once

#include <string>

#include "platform/status.h"
#include "preview/win32/dialog_picture.h"

namespace hshtab::preview {

platform::Status writePng(const std::string& path, const DialogPicture& picture);

}  // namespace hshtab::preview
