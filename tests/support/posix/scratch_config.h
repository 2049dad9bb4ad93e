// A temporary XDG_CONFIG_HOME for the tests, with the environment restored afterwards.
#pragma once

#include <optional>
#include <string>

#include "support/test_files.h"

namespace hshtab::testing {

// Sets an environment variable (or unsets it, for nothing) until destroyed.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::optional<std::string>& value);
    ~EnvironmentVariable();
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

class ScratchConfigHome {
public:
    ScratchConfigHome() : variable_("XDG_CONFIG_HOME", dir_.path().string()) {}

    const TempDir& dir() const { return dir_; }
    // The settings file of `application`, $XDG_CONFIG_HOME/Tarnvellion/<application>/lang.
    std::string settingsPath(const std::string& application) const;
    // Writes the settings file at `relative` to the configuration folder, making its folders.
    void write(const std::string& relative, const Bytes& bytes) const;
    void write(const std::string& relative, const std::string& text) const {
        write(relative, toBytes(text));
    }

private:
    TempDir dir_;
    EnvironmentVariable variable_;
};

}  // namespace hshtab::testing
