// The dialog resources of a module: a program or DLL, whose resource directory is walked in
// its bytes (none of its code is loaded or runs), or a compiled resource file read by the RES
// walker. Both give each language of a dialog as a resource of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "preview/byte_reader.h"

namespace hshtab::preview {

struct DialogResource {
    NameOrNumber name;
    std::uint16_t language = 0;       // the LANGID of this copy of the dialog
    std::vector<std::uint8_t> bytes;  // the template, copied out of the module
};

struct ModuleDialogs {
    std::vector<DialogResource> dialogs;
    std::string error;  // why the module could not be read, or where it is damaged; empty on success
};

// A language as --language gives it: a LANGID in hexadecimal ("0x0407") or decimal ("1031"),
// or a locale name ("de-DE"); nothing for anything else.
std::optional<std::uint16_t> parseLanguage(const std::string& text);

// "de-DE" for 0x0407, "de" for 0x0007, "neutral" for 0, else the number, "0x0c1a".
std::string languageName(std::uint16_t language);

// A RES file (told by the empty record every one opens with), otherwise a program or DLL.
ModuleDialogs readModuleDialogs(const std::string& path);

}  // namespace hshtab::preview
