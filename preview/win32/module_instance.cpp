// Modules opened for their resources; see module_instance.h.
#include "preview/win32/module_instance.h"

#include <vector>

#include "platform/file_io.h"
#include "preview/res_file.h"
#include "preview/win32/wide_text.h"

namespace hshtab::preview {

namespace {

constexpr DWORD kAsData = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;

// A resource's type or name as UpdateResourceW takes it; `text` holds a string's characters.
LPCWSTR resourceId(const NameOrNumber& id, std::wstring& text) {
    if (const auto* number = std::get_if<std::uint16_t>(&id)) return MAKEINTRESOURCEW(*number);
    text = widened(std::get<std::string>(id));
    return text.c_str();
}

// The resources of a RES file, or none when it is no RES file or is damaged.
std::vector<Resource> resourcesOf(Bytes file) {
    std::vector<Resource> resources;
    ResWalker walker(file);
    while (auto resource = walker.next()) resources.push_back(*resource);
    if (walker.fault() != ResFault::none) resources.clear();
    return resources;
}

bool writeResources(const std::wstring& module, const std::vector<Resource>& resources) {
    HANDLE update = BeginUpdateResourceW(module.c_str(), TRUE);  // without this program's own
    if (!update) return false;
    bool written = true;
    for (const auto& resource : resources) {
        std::wstring typeText, nameText;
        written = written && UpdateResourceW(update, resourceId(resource.type, typeText),
                                             resourceId(resource.name, nameText), resource.language,
                                             const_cast<std::uint8_t*>(resource.data.data()),
                                             DWORD(resource.data.size()));
    }
    return EndUpdateResourceW(update, !written) && written;
}

// A copy of this program in the temporary folder, or "".
std::wstring copyOfThisProgram() {
    wchar_t self[MAX_PATH], folder[MAX_PATH], copy[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || !GetTempPathW(MAX_PATH, folder) ||
        !GetTempFileNameW(folder, L"hsp", 0, copy))
        return {};
    if (CopyFileW(self, copy, FALSE)) return copy;
    DeleteFileW(copy);
    return {};
}

}  // namespace

ModuleInstance::ModuleInstance(const std::string& path) : module_(LoadLibraryExA(path.c_str(), nullptr, kAsData)) {
    if (module_) return;
    const platform::FileContents contents(path.c_str());
    if (!contents.status().isOk()) return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.bytes().data());
    const auto resources = resourcesOf({bytes, contents.bytes().size()});
    if (resources.empty()) return;
    copy_ = copyOfThisProgram();
    if (!copy_.empty() && writeResources(copy_, resources))
        module_ = LoadLibraryExW(copy_.c_str(), nullptr, kAsData);
}

ModuleInstance::~ModuleInstance() {
    if (module_) FreeLibrary(module_);  // before the copy goes: a mapped file cannot be removed
    if (!copy_.empty()) DeleteFileW(copy_.c_str());
}

}  // namespace hshtab::preview
