// The exported language functions. Failures are not reported: whatever goes wrong, even
// memory running out while the settings are read, ends in the defaults.
#include "hshtab.h"
#include "language/charset.h"
#include "language/user_language.h"

using hshtab::language::kDefaultLCID;

extern "C" {

int getLangFileExtension(const char* application, char* buffer, int bufferSize) {
    try {
        const hshtab::platform::LanguageSettings settings(application);
        return hshtab::language::copyShortName(settings, buffer, bufferSize).length;
    } catch (...) {
        return hshtab::language::storeDefaultShortName(buffer, bufferSize);
    }
}

uint32_t getLangLCID(const char* application) {
    try {
        const hshtab::platform::LanguageSettings settings(application);
        return hshtab::language::readLocale(settings).lcid;
    } catch (...) {
        return kDefaultLCID;
    }
}

int getLangCharset(const char* application) {
    return hshtab::language::charsetForLCID(getLangLCID(application));
}

}  // extern "C"
