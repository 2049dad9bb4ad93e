// The language settings of an application in the per-user registry.
#include "platform/settings.h"

#include <windows.h>

#include <cstdio>

namespace hshtab::platform {

namespace {

// The key path is formatted into a buffer of this size, so it holds at most 259 characters.
constexpr std::size_t kKeyPathBuffer = 260;

HKEY asKey(std::intptr_t key) { return reinterpret_cast<HKEY>(key); }

Status registryError(const std::string& what, LONG code) {
    SetLastError(DWORD(code));
    return lastSystemError(what);
}

}  // namespace

LanguageSettings::LanguageSettings(const char* application) {
    if (!application) {
        status_ = Status::failure("no application name");
        return;
    }
    char path[kKeyPathBuffer];
    const int length = std::snprintf(path, sizeof path, "SOFTWARE\\Tarnvellion\\%s\\lang", application);
    if (length < 0 || std::size_t(length) >= sizeof path) {
        status_ = Status::failure("the key path would be longer than 259 characters");
        return;
    }
    location_ = std::string("HKEY_CURRENT_USER\\") + path;
    HKEY key = nullptr;
    const LONG result = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    if (result != ERROR_SUCCESS) {
        status_ = registryError("cannot open " + location_, result);
        return;
    }
    key_ = reinterpret_cast<std::intptr_t>(key);
}

LanguageSettings::~LanguageSettings() {
    if (key_) RegCloseKey(asKey(key_));
}

ValueRead LanguageSettings::read(const char* name, std::span<std::uint8_t> into) const {
    if (!key_) return {ValueRead::Outcome::missing, 0};
    // A null data pointer would ask for the size only and succeed, so an empty buffer is
    // still given an address.
    std::uint8_t none = 0;
    std::uint8_t* data = into.empty() ? &none : into.data();
    DWORD size = into.size() > MAXDWORD ? MAXDWORD : DWORD(into.size());
    const LONG result = RegQueryValueExA(asKey(key_), name, nullptr, nullptr, data, &size);
    if (result == ERROR_MORE_DATA || (result == ERROR_SUCCESS && size > into.size()))
        return {ValueRead::Outcome::tooLong, 0};
    if (result != ERROR_SUCCESS) return {ValueRead::Outcome::missing, 0};
    return {ValueRead::Outcome::read, std::size_t(size)};
}

}  // namespace hshtab::platform
