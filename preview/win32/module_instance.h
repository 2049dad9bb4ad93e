// The module the dialog manager and the controls load a dialog's menus, icons and bitmaps
// from, as they would from the running program: never the file given, but a copy of this
// program (in a folder of the temporary folder) that holds only the resources the preview's
// own readers checked (module_dialogs.h), opened as data for as long as the dialogs live, so
// that no byte the checks did not pass reaches the system.
//
// The copy is opened for removal on close, so the system removes it however the run ends (a
// crash included); copies that a run ended before that left are removed by the next run.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "preview/win32/module_dialogs.h"

namespace hshtab::preview {

class ModuleInstance {
public:
    explicit ModuleInstance(const std::vector<UsedResource>& resources);
    ~ModuleInstance();
    ModuleInstance(const ModuleInstance&) = delete;
    ModuleInstance& operator=(const ModuleInstance&) = delete;

    // The instance to create the module's dialogs with: the preview's own when there is
    // nothing to hold or the copy could not be made, so that the dialogs still show without.
    HINSTANCE instance() const { return module_ ? module_ : GetModuleHandleA(nullptr); }

private:
    HMODULE module_ = nullptr;
    std::wstring copy_;  // the copy holding the resources, or ""
    HANDLE removal_ = INVALID_HANDLE_VALUE;  // the copy opened to be removed on close
};

}  // namespace hshtab::preview
