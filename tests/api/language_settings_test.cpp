// The user's language through the exported interface, against the platform's own settings:
// the registry under Windows, settings files elsewhere.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "hshtab.h"
#include "support/scratch_settings.h"

namespace {

using hshtab::testing::ScratchSettings;

// One value to store: a string (with its NUL) or a 32-bit number.
struct Entry {
    std::string name;
    // Set for a string, even an empty one; nullopt means that `number` is stored instead.
    std::optional<std::string> text;
    std::uint32_t number = 0;
};

Entry text(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
// The nullopt is what makes applicationWith store a number: leaving a text here, even "", would
// store a string.
Entry number(std::string name, std::uint32_t value) { return {std::move(name), std::nullopt, value}; }

class LanguageSettingsTest : public ::testing::Test {
protected:
    // A new application with `entries` stored (and settings without values when `exists`).
    std::string applicationWith(const std::vector<Entry>& entries, bool exists = true) {
        const auto application = settings.newApplication();
        // With `exists` false and no entries nothing is stored at all, which keeps absent settings
        // apart from settings that hold no values.
        if (exists) settings.createEmpty(application);
        // Stored in the order given, since "the later of two names holds" depends on the second
        // text("", ...) replacing the first.
        for (const auto& entry : entries) {
            if (entry.text)
                settings.setString(application, entry.name, *entry.text);
            else
                settings.setNumber(application, entry.name, entry.number);
        }
        return application;
    }

    ScratchSettings settings;
};

struct LanguageCase {
    const char* what;
    bool exists;
    // The value named "" holds the short name, and the value named after that short name holds the
    // LCID.
    std::vector<Entry> entries;
    std::string shortName;
    std::uint32_t lcid;
};

// The LCID takes two steps: the default value gives the short name, and the value of that name
// gives the number. With "" = "en" and "en" = 2057 the result is "en" and 2057; with "" = "de"
// there is no value "de", so the LCID falls back to 1033 while the name stays "de".
TEST_F(LanguageSettingsTest, ReadsShortNameAndLCID) {
    // These two lengths lie on either side of a limit. The 259-byte name still leads to its LCID,
    // 1049; the 260-byte name is returned whole, but its LCID is the default, 1033.
    const std::string name259(259, 'n');
    const std::string name260(260, 'n');
    const LanguageCase cases[] = {
        {"no settings", false, {}, "cz", 1033},
        {"settings without values", true, {}, "cz", 1033},
        {"name and LCID", true, {text("", "en"), number("en", 2057)}, "en", 2057},
        {"names compare without case", true, {text("", "en"), number("EN", 2057)}, "en", 2057},
        {"no value named after the name", true, {text("", "de"), number("en", 2057)}, "de", 1033},
        {"no name", true, {number("en", 2057)}, "cz", 1033},
        // An empty name would otherwise read the default value itself as the LCID (1024).
        {"empty name", true, {text("", "")}, "cz", 1033},
        {"the later of two names holds", true,
         {text("", "de"), text("", "en"), number("en", 2057)}, "en", 2057},
        {"LCID 0", true, {text("", "xx"), number("xx", 0)}, "xx", 0},
        {"LCID of all bits", true, {text("", "xx"), number("xx", 0xFFFFFFFF)}, "xx", 0xFFFFFFFF},
        // Value bytes replace the low bytes of 1033 (0x00000409), least significant first.
        {"1-byte value", true, {text("", "xx"), text("xx", "")}, "xx", 0x0400},
        {"2-byte value", true, {text("", "xx"), text("xx", "\x19")}, "xx", 0x0019},
        {"3-byte value", true, {text("", "xx"), text("xx", "AB")}, "xx", 0x004241},
        {"4-byte value", true, {text("", "xx"), text("xx", "ABC")}, "xx", 0x00434241},
        {"5-byte value is not read", true, {text("", "xx"), text("xx", "2057")}, "xx", 1033},
        // Types are not examined: a number as the name reads as its bytes, "en" and NULs.
        {"a number as the name", true, {number("", 0x6E65), number("en", 1049)}, "en", 1049},
        {"name of 259 bytes", true, {text("", name259), number(name259, 1049)}, name259, 1049},
        {"name of 260 bytes", true, {text("", name260), number(name260, 1049)}, name260, 1033},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto application = applicationWith(c.entries, c.exists);
        // Larger than the longest name (260 bytes and its NUL), so no row gets "cz" merely because
        // the name did not fit.
        char buffer[300];
        // The result is the length without the NUL, so "en" gives 2.
        EXPECT_EQ(getLangFileExtension(application.c_str(), buffer, sizeof buffer),
                  int(c.shortName.size()));
        EXPECT_EQ(std::string(buffer), c.shortName);
        EXPECT_EQ(getLangLCID(application.c_str()), c.lcid);
    }
}

struct BufferCase {
    std::vector<Entry> stored;
    // Counts the NUL too: "en" needs 3.
    int bufferSize;
    std::string expected;
};

// Nothing is ever written past bufferSize; a name that does not fit gives "cz" where that fits.
TEST_F(LanguageSettingsTest, NeverWritesPastTheBuffer) {
    const std::vector<Entry> none;
    const std::vector en{text("", "en")};
    const std::vector e{text("", "e")};
    const std::vector eight{text("", "abcdefgh")};
    const std::vector unterminated{number("", 0x44434241)};  // "ABCD" without a NUL
    // A name needs its length plus one. "abcdefgh" fits in 9 bytes; in 8 it gives way to "cz",
    // which needs 3. "en" in 2 bytes leaves no room for "cz" either, so the result is an empty
    // string of length 0.
    const BufferCase cases[] = {
        {none, 1, ""},         {none, 2, ""},          {none, 3, "cz"},
        {en, 1, ""},           {en, 2, ""},            {en, 3, "en"},
        {e, 1, ""},            {e, 2, "e"},
        {eight, 3, "cz"},      {eight, 8, "cz"},       {eight, 9, "abcdefgh"},
        {unterminated, 4, "cz"}, {unterminated, 5, "ABCD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected + " in " + std::to_string(c.bufferSize));
        const auto application = applicationWith(c.stored);
        char buffer[16];
        // No name in the table contains '#', so a byte written where none belongs shows up below.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(getLangFileExtension(application.c_str(), buffer, c.bufferSize),
                  int(c.expected.size()));
        EXPECT_EQ(std::string(buffer), c.expected);
        // Starts at the first byte beyond the size passed: for size 4, bytes 4 to 15 must still be
        // '#'.
        for (std::size_t i = std::size_t(c.bufferSize); i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], '#') << "written at " << i;
    }
}

TEST_F(LanguageSettingsTest, EmptyOrMissingBufferGetsNothing) {
    const auto application = applicationWith({text("", "en")});
    // The negative sizes must not turn into huge unsigned ones, and INT_MIN would overflow if 1
    // were taken off for the NUL.
    for (int size : {0, -1, -3, INT_MIN}) {
        char buffer[4] = {'#', '#', '#', '#'};
        EXPECT_EQ(getLangFileExtension(application.c_str(), buffer, size), 0);
        // The length is given because the buffer holds no NUL: not even a terminator may be
        // written.
        EXPECT_EQ(std::string(buffer, sizeof buffer), "####") << size;
    }
    EXPECT_EQ(getLangFileExtension(application.c_str(), nullptr, 10), 0);
}

TEST_F(LanguageSettingsTest, NullApplicationGetsTheDefaults) {
    char buffer[8];
    // 2 is the length of "cz": a null application behaves like one with nothing stored.
    EXPECT_EQ(getLangFileExtension(nullptr, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "cz");
    EXPECT_EQ(getLangLCID(nullptr), 1033u);
    EXPECT_EQ(getLangCharset(nullptr), 0);
}

struct CharsetCase {
    std::optional<std::uint32_t> lcid;  // stored, if any
    int charset;
};

// The whole LCID is matched, not a part of it. 2073 is 1049 + 1024 and 66585 is 1049 + 65536, yet
// both give 0, not the 204 of 1049. With nothing stored the result is the same as for 1033.
TEST_F(LanguageSettingsTest, CharsetOfTheStoredLCID) {
    const CharsetCase cases[] = {
        {std::nullopt, 0}, {1033, 0},   {1049, 204}, {1063, 186}, {2074, 204},  {1058, 238},
        {1059, 238},       {1026, 204}, {1050, 0},   {2073, 0},   {66585, 0},
    };
    for (const auto& c : cases) {
        // "xx" serves as the short name only to lead to the number; the character set follows from
        // the LCID.
        const auto application =
            applicationWith(c.lcid ? std::vector{text("", "xx"), number("xx", *c.lcid)}
                                   : std::vector<Entry>{});
        EXPECT_EQ(getLangCharset(application.c_str()), c.charset)
            << (c.lcid ? std::to_string(*c.lcid) : "nothing stored");
    }
}

}  // namespace
