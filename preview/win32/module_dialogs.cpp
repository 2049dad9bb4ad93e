// Dialog resources from modules and RES files; see module_dialogs.h.
#include "preview/win32/module_dialogs.h"

#include <windows.h>

#include <algorithm>

#include "platform/file_io.h"
#include "preview/res_file.h"

namespace hshtab::preview {

namespace {

// Every RES file opens with an empty record: DataSize 0, HeaderSize 32, type and name 0.
bool looksLikeResFile(std::span<const std::uint8_t> bytes) {
    static const std::uint8_t kOpening[] = {0, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    return bytes.size() >= sizeof kOpening && std::equal(kOpening, kOpening + sizeof kOpening, bytes.begin());
}

ModuleDialogs fromResFile(std::span<const std::uint8_t> bytes) {
    ModuleDialogs result;
    ResWalker walker(bytes);
    while (auto resource = walker.next()) {
        if (resource->type != NameOrNumber(kDialogResourceType)) continue;
        result.dialogs.push_back({resource->name, {resource->data.begin(), resource->data.end()}});
    }
    if (walker.fault() != ResFault::none)
        result.error = std::string(describe(walker.fault())) + " (byte " + std::to_string(walker.position()) + ")";
    return result;
}

NameOrNumber nameOf(LPSTR name) {
    if (IS_INTRESOURCE(name)) return NameOrNumber(std::uint16_t(reinterpret_cast<ULONG_PTR>(name)));
    return NameOrNumber(std::string(name));
}

struct Enumeration {
    HMODULE module;
    ModuleDialogs* result;
};

BOOL CALLBACK collectDialog(HMODULE module, LPCSTR, LPSTR name, LONG_PTR context) {
    auto& result = *reinterpret_cast<Enumeration*>(context)->result;
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(5));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* data = loaded ? static_cast<const std::uint8_t*>(LockResource(loaded)) : nullptr;
    if (data) result.dialogs.push_back({nameOf(name), {data, data + SizeofResource(module, found)}});
    return TRUE;
}

ModuleDialogs fromModule(const std::string& path) {
    ModuleDialogs result;
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) {
        result.error = platform::lastSystemError("cannot open it as a module").message();
        return result;
    }
    Enumeration enumeration{module, &result};
    EnumResourceNamesA(module, MAKEINTRESOURCEA(5), collectDialog, reinterpret_cast<LONG_PTR>(&enumeration));
    FreeLibrary(module);
    return result;
}

}  // namespace

ModuleDialogs readModuleDialogs(const std::string& path) {
    const platform::FileContents contents(path.c_str());
    if (!contents.status().isOk()) return {{}, contents.status().message()};
    const auto* first = reinterpret_cast<const std::uint8_t*>(contents.bytes().data());
    const std::span<const std::uint8_t> bytes(first, contents.bytes().size());
    if (looksLikeResFile(bytes)) return fromResFile(bytes);
    return fromModule(path);
}

}  // namespace hshtab::preview
