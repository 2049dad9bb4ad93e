// The dialog resources of a module: a program or DLL, whose resource directory is walked in
// its bytes (none of its code is loaded or runs), or a compiled resource file read by the RES
// walker. Both give each language of a dialog as a resource of its own, with the menus, icons
// and bitmaps the dialogs use, each read by the preview's checked readers (module_resources.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "preview/dialog_template.h"
#include "preview/module_resources.h"

namespace hshtab::preview {

struct DialogResource {
    NameOrNumber name;
    std::uint16_t language = 0;       // the LANGID of this copy of the dialog
    std::vector<std::uint8_t> bytes;  // the template, copied out of the module
    DialogTemplate dialog;            // as read from them
};

// A resource a dialog uses, copied out of the module once checked.
struct UsedResource {
    NameOrNumber type, name;
    std::uint16_t language = 0;
    std::vector<std::uint8_t> bytes;
};

struct ModuleDialogs {
    std::vector<DialogResource> dialogs;     // those whose templates read whole
    std::vector<UsedResource> used;          // what they use, each checked
    std::vector<ResourceDamage> damage;      // what is damaged, left out of both
    std::string error;  // why the file could not be read, or that it is no module; empty if it was
    bool recognised = true;  // false when the file was read and is no module or RES file
};

// A language as --language gives it: a LANGID in hexadecimal ("0x0407") or decimal ("1031"),
// or a locale name ("de-DE"); nothing for anything else.
std::optional<std::uint16_t> parseLanguage(const std::string& text);

// "de-DE" for 0x0407, "de" for 0x0007, "neutral" for 0, else the number, "0x0c1a".
std::string languageName(std::uint16_t language);

// The dialogs the language asked for finds, as the system's resource lookup finds them: for
// each dialog, its copy in that language, else in the language without its country
// (0x0411 finds 0x0011).
std::vector<DialogResource> dialogsInLanguage(const std::vector<DialogResource>& dialogs, std::uint16_t language);

// A RES file (told by the empty record every one opens with), otherwise a program or DLL.
ModuleDialogs readModuleDialogs(const std::string& path);

}  // namespace hshtab::preview
