// `hshtab lang APPLICATION`: the language the library reports for an application, and where
// each part of it came from.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "language/charset.h"
#include "language/user_language.h"
#include "platform/settings.h"
#include "tools/command.h"

namespace hshtab::tool {
namespace {

using hshtab::language::Origin;

// Explains the origin of the short name in words. The two origins with a text of their own are
// handled first; for the rest, whether the settings are open tells a missing name from settings
// that are missing altogether.
std::string shortNameSource(const language::ShortName& name, const platform::LanguageSettings& settings) {
    if (name.origin == Origin::settings) return "the default value";
    if (name.origin == Origin::doesNotFit) return "defaults: the stored name does not fit";
    return settings.isOpen() ? "defaults: no short name set" : "defaults: nothing set";
}

// The order of the tests matters: the later texts quote the short name, so closed settings and an
// empty name must be dealt with before them.
std::string localeSource(const language::Locale& locale, const platform::LanguageSettings& settings) {
    const std::string value = "the value \"" + locale.shortName + "\"";
    if (locale.origin == Origin::settings) return value;
    if (!settings.isOpen()) return "defaults: nothing set";
    if (locale.shortName.empty())
        return locale.origin == Origin::doesNotFit ? "defaults: the stored name does not fit"
                                                   : "defaults: no short name set";
    if (locale.origin == Origin::doesNotFit) return "defaults: " + value + " is longer than 4 bytes";
    // Cuts off the four characters "the " to reuse the phrase: for the name en, the value "en"
    // becomes: defaults: no value "en".
    return "defaults: no " + value.substr(4);
}

// Absent settings are no failure here: the defaults are printed with their reason, and only a
// failed flush changes the exit status.
int runLang(const Invocation& call) {
    const platform::LanguageSettings settings(call.operands()[0]);
    // Must stay an array in this function: sizeof below would give the size of a pointer
    // otherwise. It holds no text until copyShortName has run.
    char shortName[language::kShortNameBuffer];
    const auto name = language::copyShortName(settings, shortName, sizeof shortName);
    // The locale carries a short name and an origin of its own, so the output explains the LCID
    // separately from the name in the buffer.
    const auto locale = language::readLocale(settings);
    // Derived from whichever LCID readLocale returned, a default included.
    const int charset = language::charsetForLCID(locale.lcid);

    if (settings.isOpen())
        std::printf("settings:      %s\n", settings.location().c_str());
    else
        std::printf("settings:      none (%s)\n", settings.status().message().c_str());
    std::printf("short name:    %s (%s)\n", shortName, shortNameSource(name, settings).c_str());
    // The PRI macros supply the right conversion for a 32-bit value on each platform. The LCID
    // 1033 prints as 1033 (0x0409), padded to four hexadecimal digits.
    std::printf("LCID:          %" PRIu32 " (0x%04" PRIX32 ") (%s)\n", locale.lcid, locale.lcid,
                localeSource(locale, settings).c_str());
    std::printf("character set: %d (%s, from the LCID)\n", charset, language::charsetName(charset));
    return std::fflush(stdout) == 0 ? kSuccess : kFailure;
}

}  // namespace

// The help names the defaults and the places of the settings, which are decided outside runLang; a
// change there has to be carried over into this text.
extern const Verb kLangVerb{
    "lang", "lang APPLICATION",
    "Prints the language chosen for APPLICATION as the library reports it: the short name\n"
    "(getLangFileExtension, with a buffer of 260 bytes), the LCID in decimal and hexadecimal\n"
    "(getLangLCID) and the font character set for it (getLangCharset), each with where it\n"
    "came from: a value of the settings, or the defaults \"cz\" and 1033 when nothing usable\n"
    "is set. The settings are the registry key\n"
    "  HKEY_CURRENT_USER\\SOFTWARE\\Tarnvellion\\APPLICATION\\lang\n"
    "on Windows, and elsewhere the file\n"
    "  $XDG_CONFIG_HOME/Tarnvellion/APPLICATION/lang   ($HOME/.config without XDG_CONFIG_HOME)\n"
    "written like a registry export:\n"
    "  @=\"en\"\n"
    "  \"en\"=dword:00000809\n"
    "\n"
    "Exit status: 0, or 1 when stdout cannot be written.",
    {}, runLang, 1, 1, {}};

}  // namespace hshtab::tool
