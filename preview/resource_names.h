// The names a program's resource header gives its dialogs and controls ("#define IDD_SETTINGS
// 101" in resource.h), so that findings say "dialog IDD_SETTINGS (101)" and "control IDC_NAME
// (1002, Edit)" where the module itself holds only the numbers. Lines that are not such a definition are passed over.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hshtab::preview {

class ResourceNames {
public:
    // Takes the definitions of one header; a number defined before keeps its first name,
    // unless a later one names a dialog (IDD_...) and the first did not.
    void read(std::string_view header);

    std::optional<std::string> nameOf(std::uint16_t number) const;
    // The name of a control: a number's first name that does not name a dialog, unless a
    // later one names a control (IDC_...) and the first did not.
    std::optional<std::string> controlNameOf(std::uint16_t number) const;

private:
    std::map<std::uint16_t, std::string> names_;
    std::map<std::uint16_t, std::string> controls_;
};

}  // namespace hshtab::preview
