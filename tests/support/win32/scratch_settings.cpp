// Scratch language settings as registry keys; see scratch_settings.h.
#include "support/scratch_settings.h"

#include <windows.h>

#include <set>

#include "support/win32/scratch_registry.h"

namespace hshtab::testing {

// Hands out application names and remembers the applications it has touched, so that the
// destructor can delete their registry keys. The setters and createEmpty record the application
// before they write, so a key is cleaned up even when the write after its creation throws. Names
// join the process id and a counter, which keeps test processes running side by side apart.
struct ScratchSettings::Store {
    std::set<std::string> applications;  // those whose keys are to be deleted
    unsigned created = 0;
};

ScratchSettings::ScratchSettings() : store_(std::make_unique<Store>()) {}

ScratchSettings::~ScratchSettings() {
    for (const auto& application : store_->applications) deleteApplicationKey(application);
}

std::string ScratchSettings::newApplication() {
    auto name = "hshtab-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(store_->created++);
    deleteApplicationKey(name);  // left over from a run that did not finish
    store_->applications.insert(name);
    return name;
}

void ScratchSettings::createEmpty(const std::string& application) {
    store_->applications.insert(application);
    createLangKey(application);
}

void ScratchSettings::setString(const std::string& application, const std::string& name,
                                std::string_view text) {
    store_->applications.insert(application);
    Bytes bytes = toBytes(text);
    // setRegistryValue adds no terminator of its own, so the NUL is stored here: "de" becomes
    // three bytes.
    bytes.push_back(0);
    setRegistryValue(application, name, REG_SZ, bytes);
}

void ScratchSettings::setNumber(const std::string& application, const std::string& name,
                                std::uint32_t number) {
    store_->applications.insert(application);
    Bytes bytes;
    // Low byte first, as REG_DWORD is stored: 0x0409 becomes 09 04 00 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(number >> (8 * i)));
    setRegistryValue(application, name, REG_DWORD, bytes);
}

}  // namespace hshtab::testing
