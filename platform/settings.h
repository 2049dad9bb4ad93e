// The language settings of one application, read-only: a registry key on Windows, a settings file on POSIX.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/status.h"

namespace hshtab::platform {

// What reading a value found; `size` counts the bytes copied when it was read.
struct ValueRead {
    enum class Outcome { read, missing, tooLong };
    Outcome outcome;
    std::size_t size;

    bool wasRead() const { return outcome == Outcome::read; }
};

// One value of a settings file, as the registry would hand it out.
struct SettingsValue {
    std::string name;  // "" is the default value
    std::vector<std::uint8_t> bytes;
};

// The settings of `application`, opened on construction and released on destruction.
// Windows: the key HKEY_CURRENT_USER\SOFTWARE\Tarnvellion\<application>\lang, whose path must
// fit in 259 characters. POSIX: $XDG_CONFIG_HOME/Tarnvellion/<application>/lang ($HOME/.config
// when XDG_CONFIG_HOME is unset, empty or relative), which an application name that is empty,
// "." or "..", or holds "/" or "\", cannot name. Either way the values read alike: a string as
// its bytes (with a NUL after them when stored so), a 32-bit number as its 4 bytes, least
// significant first.
class LanguageSettings {
public:
    explicit LanguageSettings(const char* application);
    ~LanguageSettings();
    LanguageSettings(const LanguageSettings&) = delete;
    LanguageSettings& operator=(const LanguageSettings&) = delete;

    bool isOpen() const { return status_.isOk(); }
    // Why there are no settings, when there are none.
    const Status& status() const { return status_; }
    // The key path or the file path; empty when the application name leads to none.
    const std::string& location() const { return location_; }

    // Copies all the bytes of the value `name` ("" names the default value; names compare
    // without regard to ASCII case) into `into`. A value longer than `into` is not read and
    // leaves the bytes of `into` unspecified.
    ValueRead read(const char* name, std::span<std::uint8_t> into) const;

private:
    std::string location_;
    Status status_ = Status::ok();
    std::intptr_t key_ = 0;                  // Windows: the open registry key
    std::vector<SettingsValue> fileValues_;  // POSIX: the values of the settings file, in file order
};

}  // namespace hshtab::platform
