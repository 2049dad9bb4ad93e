// Reads the dialog templates of DIALOG and DIALOGEX resources (DLGTEMPLATE and
// DLGTEMPLATEEX with their items), checked field by field like the RES walker: the preview
// needs each control's class before the dialog is created, to stand in for the classes only
// the program itself would register.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "preview/byte_reader.h"

namespace hshtab::preview {

struct DialogItem {
    std::uint32_t id = 0;
    std::uint32_t style = 0;
    std::string className;  // predefined classes by name: "Button", "Edit", "Static", ...
    NameOrNumber text;
};

struct DialogTemplate {
    bool extended = false;       // DIALOGEX
    std::uint32_t style = 0;
    std::size_t styleOffset = 0; // where the style stands in the template's bytes
    NameOrNumber menu;           // the empty string when the dialog has no menu bar
    std::string title;
    std::string fontFace;         // UTF-8; empty without DS_SETFONT
    std::size_t faceOffset = 0;   // where the face name stands, and where it ends (after its
    std::size_t faceEnd = 0;      // NUL); both 0 without a font
    std::vector<DialogItem> items;
};

enum class TemplateFault { none, truncated, tooManyItems };

// The template in `bytes`, or nothing (with `fault` saying why and `position` where in the
// bytes the read that did not fit began).
std::optional<DialogTemplate> readDialogTemplate(Bytes bytes, TemplateFault* fault = nullptr,
                                                 std::size_t* position = nullptr);

const char* describe(TemplateFault fault);

// The class of a predefined control's ordinal (0x80 Button ... 0x85 ComboBox), or its number.
std::string predefinedClassName(std::uint16_t ordinal);

}  // namespace hshtab::preview
