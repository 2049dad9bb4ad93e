// The user's language from the settings; see user_language.h.
#include "language/user_language.h"

#include <cstring>
#include <span>

namespace hshtab::language {

namespace {

// Terminates the `length` bytes read at the start of `bytes` within `bytes`, unless they hold
// a NUL already; false when there is no room for one.
bool terminateWithin(std::span<std::uint8_t> bytes, std::size_t length) {
    if (std::memchr(bytes.data(), 0, length)) return true;
    if (length >= bytes.size()) return false;
    bytes[length] = 0;
    return true;
}

// Reads the default value into `bytes` (at least one byte) as a NUL-terminated name; an
// empty string is left there unless the name was read.
Origin readName(const platform::LanguageSettings& settings, std::span<std::uint8_t> bytes) {
    const auto read = settings.read("", bytes);
    Origin origin = Origin::notSet;
    if (read.outcome == platform::ValueRead::Outcome::tooLong) origin = Origin::doesNotFit;
    if (read.wasRead()) {
        if (!terminateWithin(bytes, read.size))
            origin = Origin::doesNotFit;
        else if (bytes[0] != 0)
            return Origin::settings;
    }
    bytes[0] = 0;
    return origin;
}

}  // namespace

int storeDefaultShortName(char* buffer, int bufferSize) {
    if (!buffer || bufferSize < 1) return 0;
    if (std::size_t(bufferSize) < sizeof kDefaultShortName) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, kDefaultShortName, sizeof kDefaultShortName);
    return int(sizeof kDefaultShortName - 1);
}

ShortName copyShortName(const platform::LanguageSettings& settings, char* buffer, int bufferSize) {
    if (!buffer || bufferSize < 1) return {0, Origin::notSet};
    auto* bytes = reinterpret_cast<std::uint8_t*>(buffer);
    const Origin origin = readName(settings, {bytes, std::size_t(bufferSize)});
    if (origin == Origin::settings) return {int(std::strlen(buffer)), origin};
    return {storeDefaultShortName(buffer, bufferSize), origin};
}

Locale readLocale(const platform::LanguageSettings& settings) {
    std::uint8_t name[kShortNameBuffer];
    const Origin nameOrigin = readName(settings, name);
    if (nameOrigin != Origin::settings) return {kDefaultLCID, nameOrigin, {}};
    Locale locale{kDefaultLCID, Origin::notSet, reinterpret_cast<const char*>(name)};
    std::uint8_t value[4];
    const auto read = settings.read(locale.shortName.c_str(), value);
    if (!read.wasRead()) {
        if (read.outcome == platform::ValueRead::Outcome::tooLong) locale.origin = Origin::doesNotFit;
        return locale;
    }
    for (std::size_t i = 0; i < read.size; ++i) {
        const unsigned shift = 8 * unsigned(i);
        locale.lcid = (locale.lcid & ~(0xFFu << shift)) | std::uint32_t(value[i]) << shift;
    }
    locale.origin = Origin::settings;
    return locale;
}

}  // namespace hshtab::language
