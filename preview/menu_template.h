// Reads the menu templates of MENU resources (MENUITEMTEMPLATE, and the MENUEX form with its
// help ids and DWORD alignment), checked field by field like the dialog template reader
// (dialog_template.h): the dialog manager walks a menu until its last item's end flag without
// any bound, so a menu is read here first and handed on only when every level ends inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "preview/byte_reader.h"

namespace hshtab::preview {

inline constexpr std::uint16_t kMenuResourceType = 4;  // RT_MENU

struct MenuItem {
    std::uint32_t id = 0;          // 0 for a pop-up of the standard form
    std::string text;              // UTF-8; empty for a separator
    std::vector<MenuItem> items;   // a pop-up's items
};

struct MenuTemplate {
    bool extended = false;  // MENUEX
    std::vector<MenuItem> items;
};

enum class MenuFault {
    none,
    truncated,     // an item, its text or a level's end lies past the menu's bytes
    badVersion,    // neither the standard form (0) nor MENUEX (1)
    tooDeep,       // pop-ups nested deeper than any menu is
    tooManyItems,  // more items than any menu has
};

struct MenuReadResult {
    std::optional<MenuTemplate> menu;
    MenuFault fault = MenuFault::none;
    std::size_t position = 0;  // in the bytes, where the damage lies
};

MenuReadResult readMenuTemplate(Bytes bytes);

const char* describe(MenuFault fault);

}  // namespace hshtab::preview
