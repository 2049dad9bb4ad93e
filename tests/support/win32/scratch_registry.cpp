// Scratch registry values; see scratch_registry.h.
#include "support/win32/scratch_registry.h"

#include <windows.h>

#include <stdexcept>

namespace hshtab::testing {

namespace {

// Creates, fills and deletes the lang keys of applications in the current user's registry. Setting
// a value goes through WritableKey, which creates missing keys on the way, so createLangKey need
// not be called first. A failed creation or write throws, while the deletions ignore their
// results, so deleting an application that has no keys raises no error.
const std::string kCompanyKey = "SOFTWARE\\Tarnvellion";

void check(LONG result, const std::string& what) {
    if (result != ERROR_SUCCESS)
        throw std::runtime_error(what + " failed with error " + std::to_string(result));
}

// An open key, closed on destruction.
class WritableKey {
public:
    explicit WritableKey(const std::string& path) {
        // Opens the key when it exists and otherwise creates it with its parents. If this throws,
        // the destructor does not run, and there is no key to close.
        check(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_WRITE, nullptr, &key_, nullptr),
              "RegCreateKeyExA " + path);
    }
    ~WritableKey() { RegCloseKey(key_); }
    WritableKey(const WritableKey&) = delete;
    WritableKey& operator=(const WritableKey&) = delete;

    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

std::string langKeyPath(const std::string& application) {
    return kCompanyKey + "\\" + application + "\\lang";
}

}  // namespace

// Constructing the object is what creates the key; it is closed at once, and values already in it
// stay.
void createLangKey(const std::string& application) { WritableKey key(langKeyPath(application)); }

void setRegistryValue(const std::string& application, const std::string& name, unsigned long type,
                      const Bytes& bytes) {
    const WritableKey key(langKeyPath(application));
    check(RegSetValueExA(key.get(), name.empty() ? nullptr : name.c_str(), 0, type,
                         bytes.empty() ? nullptr : bytes.data(), DWORD(bytes.size())),
          "RegSetValueExA " + name);
}

void deleteApplicationKey(const std::string& application) {
    // The tree goes first, because RegDeleteKeyA refuses a key that still has subkeys.
    RegDeleteTreeA(HKEY_CURRENT_USER, (kCompanyKey + "\\" + application).c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, kCompanyKey.c_str());  // fails while other keys remain
}

}  // namespace hshtab::testing
