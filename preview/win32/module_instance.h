// The module whose dialogs are shown, opened as a data file (none of its code runs) for as
// long as its dialogs live, so that the dialog manager and the controls load its menus, icons
// and bitmaps from it, as they would from the running program. A RES file is no module: its
// resources are written into a copy of this program (in the temporary folder, removed again)
// that holds nothing else, and that copy is opened as data in the same way.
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

    // The instance to create the module's dialogs with: the preview's own when the resources
    // could not be opened, so that the dialogs still show without them.
    HINSTANCE instance() const { return module_ ? module_ : GetModuleHandleA(nullptr); }

private:
    HMODULE module_ = nullptr;
    std::wstring copy_;  // the module made of a RES file's resources, or ""
};

}  // namespace hshtab::preview
