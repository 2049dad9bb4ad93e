// The language a user chose for an application, from its settings (platform/settings.h), with
// the defaults "cz" and 1033 for whatever is not set.
#pragma once

#include <cstdint>
#include <string>

#include "platform/settings.h"

namespace hshtab::language {

inline constexpr char kDefaultShortName[] = "cz";
inline constexpr std::uint32_t kDefaultLCID = 1033;
// getLangLCID reads the short name into a buffer of this size, its NUL included.
inline constexpr int kShortNameBuffer = 260;

// Where a result came from.
enum class Origin {
    settings,   // read from the settings
    notSet,     // the default: settings, value or short name missing, or the name empty
    doesNotFit  // the default: the stored value does not fit (with a NUL, for a name)
};

struct ShortName {
    int length;  // of the NUL-terminated text left in the buffer
    Origin origin;
};

// Stores the short name in `buffer` of `bufferSize` bytes, never writing past them: the
// default value of the settings when it fits with a terminating NUL, otherwise "cz" where it
// fits with its NUL, otherwise an empty string. A null buffer or a size below 1 gets nothing.
ShortName copyShortName(const platform::LanguageSettings& settings, char* buffer, int bufferSize);

struct Locale {
    std::uint32_t lcid;
    Origin origin;
    std::string shortName;  // the name of the value the LCID was looked up under, if any
};

// The LCID stored under the short name. Its bytes replace, least significant first, those of
// 1033: a value of fewer than 4 bytes replaces only its own number of low bytes; a longer one,
// a missing one, an empty short name or one that does not fit in 260 bytes give 1033.
Locale readLocale(const platform::LanguageSettings& settings);

// The defaults, for when even the settings cannot be opened for want of memory.
int storeDefaultShortName(char* buffer, int bufferSize);

}  // namespace hshtab::language
