// Parses the settings file that platform/posix/settings.cpp reads: the syntax of a registry
// export, one value a line.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/settings.h"

namespace hshtab::platform {

// The values of a settings file, in file order. Recognised lines are `@=DATA` (the default
// value) and `"name"=DATA`, where DATA is `"text"` (a string; `\\` and `\"` are its escapes)
// or `dword:` and one to eight hexadecimal digits. Any other line, and so blank lines,
// `;` comments, `[section]` lines and the "Windows Registry Editor Version 5.00" header,
// holds no value and is skipped. Lines may end in CR LF. A file that starts with the UTF-16LE
// byte-order mark is read as UTF-16LE and its text taken as UTF-8, as is a file that starts
// with the UTF-8 one.
std::vector<SettingsValue> parseSettingsFile(std::span<const std::uint8_t> bytes);

// The last value named `name`, without regard to ASCII case, or null: of two values with one
// name the later holds.
const SettingsValue* findSettingsValue(const std::vector<SettingsValue>& values,
                                       std::string_view name);

}  // namespace hshtab::platform
