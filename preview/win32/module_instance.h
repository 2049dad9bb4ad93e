// The module whose dialogs are shown, opened as a data file (none of its code runs) for as
// long as its dialogs live, so that the dialog manager and the controls load its menus, icons
// and bitmaps from it, as they would from the running program. A RES file is no module: its
// dialogs are created with the preview's own instance and show no menu, icon or bitmap.
#pragma once

#include <windows.h>

#include <string>

namespace hshtab::preview {

class ModuleInstance {
public:
    explicit ModuleInstance(const std::string& path);
    ~ModuleInstance();
    ModuleInstance(const ModuleInstance&) = delete;
    ModuleInstance& operator=(const ModuleInstance&) = delete;

    // The instance to create the module's dialogs with.
    HINSTANCE instance() const { return module_ ? module_ : GetModuleHandleA(nullptr); }

private:
    HMODULE module_ = nullptr;
};

}  // namespace hshtab::preview
