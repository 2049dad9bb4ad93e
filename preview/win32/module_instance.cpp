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

bool writeResources(const std::wstring& module, const std::vector<UsedResource>& resources) {
    HANDLE update = BeginUpdateResourceW(module.c_str(), TRUE);  // without this program's own
    if (!update) return false;
    bool written = true;
    for (const auto& resource : resources) {
        std::wstring typeText, nameText;
        written = written && UpdateResourceW(update, resourceId(resource.type, typeText),
                                             resourceId(resource.name, nameText), resource.language,
                                             const_cast<std::uint8_t*>(resource.bytes.data()),
                                             DWORD(resource.bytes.size()));
    }
    return EndUpdateResourceW(update, !written) && written;
}

// The folder of the copies: one of the preview's own in the temporary folder, so that what a
// crashed run left can be told from anyone else's files. "" when there is none.
std::wstring copiesFolder() {
    wchar_t temp[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, temp);
    if (length == 0 || length >= MAX_PATH - 20) return {};
    const std::wstring folder = std::wstring(temp) + L"hshtab-preview\\";
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return {};
    return folder;
}

// Removes the copies runs left behind; the copy of a run still going is open and stays.
void removeLeftCopies(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do DeleteFileW((folder + found.cFileName).c_str());
    while (FindNextFileW(search, &found));
    FindClose(search);
}

// A copy of this program in that folder, or "".
std::wstring copyOfThisProgram() {
    wchar_t self[MAX_PATH], copy[MAX_PATH];
    const std::wstring folder = copiesFolder();
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (folder.empty() || length == 0 || length >= MAX_PATH) return {};
    removeLeftCopies(folder);
    if (!GetTempFileNameW(folder.c_str(), L"hsp", 0, copy)) return {};
    if (CopyFileW(self, copy, FALSE)) return copy;
    DeleteFileW(copy);
    return {};
}

}  // namespace

ModuleInstance::ModuleInstance(const std::vector<UsedResource>& resources) {
    if (resources.empty()) return;
    copy_ = copyOfThisProgram();
    if (copy_.empty()) return;
    if (!writeResources(copy_, resources)) return;
    // Shared for reading and removal, as the loader opens the file to map it.
    removal_ = CreateFileW(copy_.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    module_ = LoadLibraryExW(copy_.c_str(), nullptr, kAsData);
    if (module_ || removal_ == INVALID_HANDLE_VALUE) return;
    CloseHandle(removal_);  // a loader that would not share the file: removed at the end instead
    removal_ = INVALID_HANDLE_VALUE;
    module_ = LoadLibraryExW(copy_.c_str(), nullptr, kAsData);
}

ModuleInstance::~ModuleInstance() {
    if (module_) FreeLibrary(module_);  // before the copy goes: a mapped file cannot be removed
    if (removal_ != INVALID_HANDLE_VALUE) CloseHandle(removal_);
    if (!copy_.empty()) DeleteFileW(copy_.c_str());
}

}  // namespace hshtab::preview
