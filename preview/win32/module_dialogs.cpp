// Dialog resources from modules and RES files; see module_dialogs.h.
#include "preview/win32/module_dialogs.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/file_io.h"

namespace hshtab::preview {

namespace {

std::vector<std::uint8_t> copyOf(Bytes bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

// Tries the text as a number first, then as a locale name. Base 0 lets the prefix choose the
// radix: "0x0407" and "1031" both give 0x0407, while a leading 0 alone means octal.
std::optional<std::uint16_t> parseLanguage(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const unsigned long number = std::strtoul(text.c_str(), &end, 0);
    // strtoul also takes leading blanks and signs, so the first character must be a digit. A
    // number above 0xFFFF is refused here and not tried as a name.
    if (*end == '\0' && std::isdigit(static_cast<unsigned char>(text[0])))
        return number <= 0xFFFF ? std::optional<std::uint16_t>(std::uint16_t(number)) : std::nullopt;
    std::wstring name(text.begin(), text.end());
    const LCID lcid = LocaleNameToLCID(name.c_str(), 0);
    // Limits names to ASCII letters and hyphens, so one with a digit or underscore is refused even
    // if the system knows it.
    if (lcid == 0 || text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-") != std::string::npos)
        return std::nullopt;
    return LANGIDFROMLCID(lcid);
}

std::string languageName(std::uint16_t language) {
    if (language == 0) return "neutral";
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    // The returned length counts the terminating NUL, so 1 would mean an empty name; that and a
    // failure (0) fall through to the hexadecimal form.
    if (LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 1) {
        std::string ascii;
        for (const wchar_t* c = name; *c; ++c) ascii += *c < 0x80 ? char(*c) : '_';
        // A language without a country ("en", 0x0009) is told from its default country's
        // ("en-US", 0x0409), which some systems give both.
        if (SUBLANGID(language) == SUBLANG_NEUTRAL) ascii = ascii.substr(0, ascii.find('-'));
        return ascii;
    }
    // "0x", four digits and the NUL take 7 of the 8 bytes.
    char number[8];
    std::snprintf(number, sizeof number, "0x%04x", unsigned(language));
    return number;
}

// Falls back for each dialog name separately: asked for 0x0407, a dialog held only in 0x0007 is
// still chosen, but one held in both comes only in 0x0407. The order of the input is kept, and the
// result may be empty.
std::vector<DialogResource> dialogsInLanguage(const std::vector<DialogResource>& dialogs, std::uint16_t language) {
    const std::uint16_t neutral = MAKELANGID(PRIMARYLANGID(language), SUBLANG_NEUTRAL);
    auto has = [&](const NameOrNumber& name, std::uint16_t in) {
        return std::any_of(dialogs.begin(), dialogs.end(),
                           [&](const DialogResource& d) { return d.name == name && d.language == in; });
    };
    std::vector<DialogResource> found;
    for (const auto& d : dialogs)
        if (d.language == language || (d.language == neutral && !has(d.name, language))) found.push_back(d);
    return found;
}

// The file's contents live only until this function returns, so the resource bytes are copied into
// the result. Damage is passed on beside the dialogs that could be read and does not set the
// error.
ModuleDialogs readModuleDialogs(const std::string& path) {
    const platform::FileContents contents(path.c_str());
    if (!contents.status().isOk()) return {{}, {}, {}, contents.status().message()};
    const auto* first = reinterpret_cast<const std::uint8_t*>(contents.bytes().data());
    const ModuleResources read = readModuleResources({first, contents.bytes().size()});
    ModuleDialogs result;
    result.recognised = read.recognised;
    if (!read.recognised) result.error = "not a program, DLL or RES file (no PE header)";
    for (const auto& d : read.dialogs)
        result.dialogs.push_back({d.resource.name, d.resource.language, copyOf(d.resource.data), d.dialog});
    for (const auto& r : read.used) result.used.push_back({r.type, r.name, r.language, copyOf(r.data)});
    result.damage = read.damage;
    return result;
}

}  // namespace hshtab::preview
