// Modules opened for their resources; see module_instance.h.
#include "preview/win32/module_instance.h"

namespace hshtab::preview {

ModuleInstance::ModuleInstance(const std::string& path)
    : module_(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}

ModuleInstance::~ModuleInstance() {
    if (module_) FreeLibrary(module_);
}

}  // namespace hshtab::preview
