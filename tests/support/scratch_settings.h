// Language settings of scratch applications for the tests, removed afterwards: keys under
// HKEY_CURRENT_USER\SOFTWARE\Tarnvellion on Windows, files in a temporary XDG_CONFIG_HOME
// elsewhere (the environment is restored afterwards).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace hshtab::testing {

class ScratchSettings {
public:
    ScratchSettings();
    ~ScratchSettings();
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;

    // The name of an application without settings, unique to this process.
    std::string newApplication();
    // Gives `application` settings that hold no value.
    void createEmpty(const std::string& application);
    // Stores a string (with its terminating NUL) or a 32-bit number; the name "" is the
    // default value.
    void setString(const std::string& application, const std::string& name, std::string_view text);
    void setNumber(const std::string& application, const std::string& name, std::uint32_t number);

private:
    struct Store;
    std::unique_ptr<Store> store_;
};

}  // namespace hshtab::testing
