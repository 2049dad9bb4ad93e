// A temporary XDG_CONFIG_HOME; see scratch_config.h.
#include "support/posix/scratch_config.h"

#include <cstdlib>

namespace hshtab::testing {

// Changes an environment variable for the life of an object and writes settings files below a
// temporary configuration folder. The old value is saved before the change, and an unset variable
// is told from an empty one, so the destructor can restore either state. The environment belongs
// to the whole process, so objects for the same name must end in reverse order.
EnvironmentVariable::EnvironmentVariable(const char* name, const std::optional<std::string>& value)
    : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

EnvironmentVariable::~EnvironmentVariable() {
    if (saved_)
        ::setenv(name_.c_str(), saved_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

std::string ScratchConfigHome::settingsPath(const std::string& application) const {
    return dir_.file("Tarnvellion/" + application + "/lang");
}

void ScratchConfigHome::write(const std::string& relative, const Bytes& bytes) const {
    const auto path = dir_.path() / relative;
    // Folders that already exist are no error, so the same file can be written again.
    std::filesystem::create_directories(path.parent_path());
    writeFile(path.string(), bytes);
}

}  // namespace hshtab::testing
