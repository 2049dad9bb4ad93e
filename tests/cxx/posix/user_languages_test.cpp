// hshtab::userLanguages on POSIX: the application's own setting, then LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG as gettext reads them, each followed by its language alone.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hshtab.hpp"
#include "support/posix/scratch_config.h"
#include "support/scratch_settings.h"

namespace {

using hshtab::testing::EnvironmentVariable;
using hshtab::testing::ScratchSettings;
using Names = std::vector<std::string>;
using Value = std::optional<std::string>;  // nothing: unset

struct Environment {
    Value language, all, messages, lang;
};

// Sets the four variables for the life of this object.
class LocaleEnvironment {
public:
    explicit LocaleEnvironment(const Environment& e) {
        const std::pair<const char*, const Value*> variables[] = {
            {"LANGUAGE", &e.language}, {"LC_ALL", &e.all}, {"LC_MESSAGES", &e.messages}, {"LANG", &e.lang}};
        for (const auto& [name, value] : variables) set_.push_back(std::make_unique<EnvironmentVariable>(name, *value));
    }

private:
    std::vector<std::unique_ptr<EnvironmentVariable>> set_;
};

TEST(UserLanguagesTest, ReadsTheEnvironmentAsGettextDoes) {
    const Value unset;
    struct Case {
        Environment environment;
        Names expected;
    } cases[] = {
        {{unset, unset, unset, unset}, {}},
        {{"", "", "", ""}, {}},
        {{unset, unset, unset, "de_AT.UTF-8"}, {"de_AT", "de"}},
        {{unset, unset, "pt_BR.UTF-8", "de_AT.UTF-8"}, {"pt_BR", "pt"}},
        {{unset, "ru_RU.UTF-8", "pt_BR", "de_AT"}, {"ru_RU", "ru"}},
        {{unset, "", "", "ja_JP.UTF-8"}, {"ja_JP", "ja"}},  // empty ones are skipped
        {{"fr_CA:de::it", unset, unset, "en_US.UTF-8"}, {"fr_CA", "fr", "de", "it"}},
        {{"", unset, unset, "pt_BR"}, {"pt_BR", "pt"}},
        {{"de:C:it", unset, unset, "en_US"}, {"de"}},         // gettext stops translating at C
        {{"de", "C", unset, "en_US"}, {}},                     // the locale C ignores LANGUAGE
        {{"de", unset, "POSIX", unset}, {}},
        {{"de", unset, unset, "C.UTF-8"}, {}},
        {{"de", unset, unset, unset}, {}},                     // no locale is C
        {{unset, unset, "sr_RS.UTF-8@latin", unset}, {"sr_RS@latin", "sr@latin", "sr_RS", "sr"}},
        {{"de_DE:de_AT:de", unset, unset, "de_DE"}, {"de_DE", "de", "de_AT"}},
    };
    for (const auto& c : cases) {
        const LocaleEnvironment environment(c.environment);
        const auto& e = c.environment;
        EXPECT_EQ(hshtab::userLanguages("hshtab-no-such-application"), c.expected)
            << e.language.value_or("-") << " " << e.all.value_or("-") << " " << e.messages.value_or("-")
            << " " << e.lang.value_or("-");
    }
}

TEST(UserLanguagesTest, PutsTheApplicationsOwnSettingFirst) {
    ScratchSettings settings;
    const Value unset;
    const LocaleEnvironment environment({"de_AT:fr", unset, unset, "de_AT.UTF-8"});
    const auto english = settings.newApplication();
    settings.setString(english, "", "en_GB");
    settings.setNumber(english, "en_GB", 2057);
    EXPECT_EQ(hshtab::userLanguages(english.c_str()), (Names{"en_GB", "en", "de_AT", "de", "fr"}));

    // "cz" is also the default the library gives when nothing is stored: it counts as chosen
    // only with a Czech locale stored beside it.
    const auto czech = settings.newApplication();
    settings.setString(czech, "", "cz");
    EXPECT_EQ(hshtab::userLanguages(czech.c_str()), (Names{"de_AT", "de", "fr"}));
    settings.setNumber(czech, "cz", 0x405);
    EXPECT_EQ(hshtab::userLanguages(czech.c_str()), (Names{"cz", "de_AT", "de", "fr"}));

    const auto plain = settings.newApplication();
    settings.setString(plain, "", "de");  // no locale stored: a name other than "cz" is a choice
    EXPECT_EQ(hshtab::userLanguages(plain.c_str()), (Names{"de", "de_AT", "fr"}));
}

}  // namespace
