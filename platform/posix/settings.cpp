// The language settings of an application in its per-user settings file.
#include "platform/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/posix/settings_file.h"

namespace hshtab::platform {

namespace {

// A name that would leave the folder of its own, or name none, has no settings.
bool namesItsOwnFolder(const char* application) {
    return application && *application && std::strcmp(application, ".") != 0 &&
           std::strcmp(application, "..") != 0 && !std::strpbrk(application, "/\\");
}

// An absolute value of the environment variable `name`, or null.
const char* absolutePathFrom(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}

std::optional<std::string> configHome() {
    if (const char* home = absolutePathFrom("XDG_CONFIG_HOME")) return std::string(home);
    if (const char* home = absolutePathFrom("HOME")) return std::string(home) + "/.config";
    return std::nullopt;
}

// The whole of a regular file; a FIFO or a device would make the read block or never end.
Status readRegularFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return lastSystemError("cannot open " + path);
    Status status = Status::ok();
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        status = lastSystemError("cannot read " + path);
    } else if (!S_ISREG(info.st_mode)) {
        status = Status::failure("cannot read " + path + ": not a regular file");
    } else {
        std::uint8_t chunk[4096];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) status = lastSystemError("cannot read " + path);
            if (got <= 0) break;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
    }
    ::close(fd);
    return status;
}

}  // namespace

LanguageSettings::LanguageSettings(const char* application) {
    if (!namesItsOwnFolder(application)) {
        status_ = Status::failure("the application name cannot name a settings folder");
        return;
    }
    const auto home = configHome();
    if (!home) {
        status_ = Status::failure("neither XDG_CONFIG_HOME nor HOME is an absolute path");
        return;
    }
    location_ = *home + "/Tarnvellion/" + application + "/lang";
    std::vector<std::uint8_t> bytes;
    status_ = readRegularFile(location_, bytes);
    if (status_.isOk()) fileValues_ = parseSettingsFile(bytes);
}

LanguageSettings::~LanguageSettings() = default;

ValueRead LanguageSettings::read(const char* name, std::span<std::uint8_t> into) const {
    const SettingsValue* value = findSettingsValue(fileValues_, name ? name : "");
    if (!value) return {ValueRead::Outcome::missing, 0};
    if (value->bytes.size() > into.size()) return {ValueRead::Outcome::tooLong, 0};
    std::copy(value->bytes.begin(), value->bytes.end(), into.begin());
    return {ValueRead::Outcome::read, value->bytes.size()};
}

}  // namespace hshtab::platform
