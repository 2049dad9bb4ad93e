// Dialog resources from modules and RES files; see module_dialogs.h.
#include "preview/win32/module_dialogs.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/file_io.h"
#include "preview/pe_resources.h"
#include "preview/res_file.h"

namespace hshtab::preview {

namespace {

// Every RES file opens with an empty record: DataSize 0, HeaderSize 32, type and name 0.
bool looksLikeResFile(Bytes bytes) {
    static const std::uint8_t kOpening[] = {0, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    // The size is tested first, since std::equal reads as many bytes as kOpening holds and a
    // shorter file does not have them.
    return bytes.size() >= sizeof kOpening && std::equal(kOpening, kOpening + sizeof kOpening, bytes.begin());
}

// Copies the data, because the file's contents are released when readModuleDialogs returns.
DialogResource dialogOf(const Resource& resource) {
    return {resource.name, resource.language, {resource.data.begin(), resource.data.end()}};
}

std::string at(std::size_t position) { return " (byte " + std::to_string(position) + ")"; }

// next() gives nothing both at the end and at damage, so the fault is looked at after the loop.
// Dialogs found before the damage are returned together with the error.
ModuleDialogs fromResFile(Bytes bytes) {
    ModuleDialogs result;
    ResWalker walker(bytes);
    while (auto resource = walker.next())
        if (resource->type == NameOrNumber(kDialogResourceType)) result.dialogs.push_back(dialogOf(*resource));
    if (walker.fault() != ResFault::none) result.error = describe(walker.fault()) + at(walker.position());
    return result;
}

ModuleDialogs fromModule(Bytes bytes) {
    ModuleDialogs result;
    const PeResources found = readPeResources(bytes, kDialogResourceType);
    for (const auto& resource : found.resources) result.dialogs.push_back(dialogOf(resource));
    if (found.fault != PeFault::none) result.error = describe(found.fault) + at(found.position);
    return result;
}

}  // namespace

std::optional<std::uint16_t> parseLanguage(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const unsigned long number = std::strtoul(text.c_str(), &end, 0);
    // strtoul would also take leading spaces and signs, so the first character must be a digit:
    // "-1" is no number here. "0x0407" and "1031" both give 1031; 65536 is a number but too large
    // for a LANGID, and gives nothing.
    if (*end == '\0' && std::isdigit(static_cast<unsigned char>(text[0])))
        return number <= 0xFFFF ? std::optional<std::uint16_t>(std::uint16_t(number)) : std::nullopt;
    std::wstring name(text.begin(), text.end());
    const LCID lcid = LocaleNameToLCID(name.c_str(), 0);
    if (lcid == 0 || text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-") != std::string::npos)
        return std::nullopt;
    return LANGIDFROMLCID(lcid);
}

std::string languageName(std::uint16_t language) {
    if (language == 0) return "neutral";
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    // The count returned includes the terminating null: 0 is a failure and 1 an empty name, and
    // both fall through to the number.
    if (LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 1) {
        std::string ascii;
        for (const wchar_t* c = name; *c; ++c) ascii += *c < 0x80 ? char(*c) : '_';
        // A language without a country ("en", 0x0009) is told from its default country's
        // ("en-US", 0x0409), which some systems give both.
        if (SUBLANGID(language) == SUBLANG_NEUTRAL) ascii = ascii.substr(0, ascii.find('-'));
        return ascii;
    }
    // Six characters and the null need 7 bytes; a 16-bit value has at most four hexadecimal
    // digits.
    char number[8];
    std::snprintf(number, sizeof number, "0x%04x", unsigned(language));
    return number;
}

ModuleDialogs readModuleDialogs(const std::string& path) {
    // Must live until the dialogs have been read, as `bytes` only points into it.
    const platform::FileContents contents(path.c_str());
    if (!contents.status().isOk()) return {{}, contents.status().message()};
    const auto* first = reinterpret_cast<const std::uint8_t*>(contents.bytes().data());
    const Bytes bytes(first, contents.bytes().size());
    if (looksLikeResFile(bytes)) return fromResFile(bytes);
    return fromModule(bytes);
}

}  // namespace hshtab::preview
