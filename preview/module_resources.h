// The resources a module's dialogs use, read and checked by the preview's own readers before
// the dialog manager sees any of them: the module's resource directory (pe_resources.h) or a
// RES file (res_file.h), every dialog template (dialog_template.h), the menus the templates
// name (menu_template.h), and the icons, cursors and bitmaps their statics show (their
// headers and the sizes these give, below). What is damaged is named with the byte of the
// file where it lies and left out; everything else is used.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "preview/dialog_template.h"
#include "preview/res_file.h"

namespace hshtab::preview {

struct ResourceDamage {
    std::size_t position = 0;  // in the file
    std::string what;          // "menu 202 in 0x0409: menu template cut short: ..."
};

struct ModuleDialog {
    Resource resource;
    DialogTemplate dialog;
};

struct ModuleResources {
    bool recognised = true;             // a RES file or a module at all
    std::vector<ModuleDialog> dialogs; // whose templates read whole, in the file's order
    std::vector<Resource> used;         // the menus, icons, cursors and bitmaps they use, checked
    std::vector<ResourceDamage> damage; // in the order found
};

// Every RES file opens with an empty record: DataSize 0, HeaderSize 32, type and name 0.
bool looksLikeResFile(Bytes file);

// The dialogs of a RES file (told by its opening record) or a module, and what they use.
ModuleResources readModuleResources(Bytes file);

// Where the header of a device-independent bitmap (a BITMAP resource, or an ICON or CURSOR
// resource without its PNG form; `mask`: with the AND mask below the colours, the height
// counting both) or the bits it promises leave its bytes; nothing when the bitmap is whole.
std::optional<std::size_t> bitmapDamage(Bytes bytes, bool mask);

}  // namespace hshtab::preview
