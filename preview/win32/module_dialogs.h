// The dialog resources of a module: a program or DLL opened as a data file (none of its
// code runs), or a compiled resource file read by the RES walker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/byte_reader.h"

namespace hshtab::preview {

struct DialogResource {
    NameOrNumber name;
    std::vector<std::uint8_t> bytes;  // the template, copied out of the module
};

struct ModuleDialogs {
    std::vector<DialogResource> dialogs;
    std::string error;  // why the module could not be read; empty on success
};

// A RES file (told by the empty record every one opens with), otherwise a program or DLL.
ModuleDialogs readModuleDialogs(const std::string& path);

}  // namespace hshtab::preview
