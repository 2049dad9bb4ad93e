// Which windows of a dialog translateDlgText translates: the one rule, shared by the library's
// dialog translation and by the readers that find the keys a resource script uses.
#pragma once

#include <string_view>

namespace hshtab::runtime {

// Windows whose class name occurs anywhere in this text keep what the user typed. The "|"
// are ordinary characters: a class named "Box" or "Edit|List" is left alone too.
inline constexpr std::string_view kClassesLeftAlone = "ComboBox|Edit|ListBox";

// True when a window of class `className` keeps its text; an empty name, as a window whose
// class cannot be read gives, keeps it too.
constexpr bool keepsItsText(std::string_view className) {
    return kClassesLeftAlone.find(className) != std::string_view::npos;
}

}  // namespace hshtab::runtime
