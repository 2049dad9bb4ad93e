// A settings file from outside: parsed from an exact-size heap copy, and read through
// getLangFileExtension, getLangLCID and getLangCharset with XDG_CONFIG_HOME pointing at a
// scratch folder. The first input byte picks the size of the caller's buffer; guard bytes
// after it must stay untouched.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "hshtab.h"
#include "platform/posix/settings_file.h"

using namespace hshtab;

namespace {

constexpr const char* kApplication = "FuzzApp";
constexpr std::size_t kGuardSize = 32;
constexpr std::uint8_t kGuard = 0xA5;

std::string settingsPath() {
    const std::string folder = fuzz::scratchFolder() + "/Tarnvellion/" + kApplication;
    std::filesystem::create_directories(folder);
    return folder + "/lang";
}

void parseHeapCopy(const std::uint8_t* data, std::size_t size) {
    const fuzz::ExactCopy copy(data, size);
    const auto values = platform::parseSettingsFile(copy.bytes());
    for (const auto& value : values)
        fuzz::expect(platform::findSettingsValue(values, value.name) != nullptr, "every value parsed can be found");
}

void readShortName(int bufferSize) {
    std::vector<std::uint8_t> buffer(std::size_t(std::max(bufferSize, 0)) + kGuardSize, kGuard);
    auto* text = reinterpret_cast<char*>(buffer.data());
    const int length = getLangFileExtension(kApplication, text, bufferSize);
    for (std::size_t i = std::size_t(std::max(bufferSize, 0)); i < buffer.size(); ++i)
        fuzz::expect(buffer[i] == kGuard, "nothing is written past the buffer");
    if (bufferSize <= 0) {
        fuzz::expect(length == 0, "a buffer of no size gets nothing");
        return;
    }
    const void* end = std::memchr(text, 0, std::size_t(bufferSize));
    fuzz::expect(end != nullptr, "the short name is NUL-terminated within the buffer");
    fuzz::expect(length == int(std::strlen(text)), "the length returned is that of the name");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("XDG_CONFIG_HOME", fuzz::scratchFolder().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int bufferSize = int(data[0] % 40) - 2;  // -2 to 37: no room, tight and roomy
    ++data, --size;
    parseHeapCopy(data, size);
    fuzz::writeFile(settingsPath(), {data, size});
    readShortName(bufferSize);
    const std::uint32_t lcid = getLangLCID(kApplication);
    const int charset = getLangCharset(kApplication);
    fuzz::expect(charset >= 0 && charset <= 255, "a character set is a byte");
    (void)lcid;
    return 0;
}
