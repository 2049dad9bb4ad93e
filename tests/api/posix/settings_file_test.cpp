// The settings file that stands in for the registry on POSIX: where it is found, its syntax,
// and files that are damaged or are no files at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include <string>

#include "hshtab.h"
#include "support/posix/scratch_config.h"

namespace {

using hshtab::testing::Bytes;
using hshtab::testing::EnvironmentVariable;
using hshtab::testing::ScratchConfigHome;
using hshtab::testing::TempDir;
using hshtab::testing::toBytes;

// Each test here lays out a file system, mostly a scratch configuration folder with one settings
// file, and then asks for the short name and the LCID as a host would. The expected values show
// which lines were accepted: "cz" and 1033 mean that nothing usable was found, while "en" with
// 1033 means that the name was read but its number was not.
constexpr const char* kApplication = "Sample";
// Relative to the configuration folder. The middle part must equal kApplication, or the lookups
// would miss the file and get the defaults.
constexpr const char* kFile = "Tarnvellion/Sample/lang";

std::string shortNameOf(const char* application) {
    char buffer[64];
    const int length = getLangFileExtension(application, buffer, sizeof buffer);
    // Checks on every call that the returned length agrees with the NUL in the buffer. A failure
    // is reported, but the text is still returned to the caller.
    EXPECT_EQ(length, int(std::strlen(buffer)));
    return buffer;
}

// The text as a registry export writes it: UTF-16LE after a byte-order mark.
Bytes utf16(const std::string& text) {
    Bytes out{0xFF, 0xFE};
    // Each byte becomes one code unit with a zero high byte, so this is right for ASCII only; the
    // case beyond ASCII spells out its bytes instead.
    for (unsigned char c : text) {
        out.push_back(c);
        out.push_back(0);
    }
    return out;
}

// Added to UTF-16 text, one byte leaves half a code unit at the end.
Bytes withByte(Bytes bytes, std::uint8_t byte) {
    bytes.push_back(byte);
    return bytes;
}

// Needs at least the two bytes of the mark, as utf16 always writes them.
Bytes withoutMark(const Bytes& bytes) { return Bytes(bytes.begin() + 2, bytes.end()); }

struct FileCase {
    const char* what;
    Bytes file;
    std::string shortName;
    std::uint32_t lcid;
};

TEST(SettingsFileTest, ReadsTheSyntaxOfARegistryExport) {
    const std::string exported =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Tarnvellion\\Sample\\lang]\r\n"
        "@=\"en\"\r\n\"en\"=dword:00000809\r\n\r\n";
    // Numbers after "dword:" are hexadecimal, so 809 is 2057 and 419 is 1049. In the case beyond
    // ASCII, E9 00 becomes C3 A9, and the pair D83D DE00 becomes the four bytes F0 9F 98 80. The
    // string "A" as an LCID is the bytes 41 00, which replace the low two bytes of 0x00000409 and
    // give 0x0041.
    const FileCase cases[] = {
        {"LF", toBytes("@=\"en\"\n\"en\"=dword:00000809\n"), "en", 2057},
        {"CR LF, header and section", toBytes(exported), "en", 2057},
        {"UTF-16LE with a byte-order mark", utf16(exported), "en", 2057},
        {"UTF-16 beyond ASCII is read as UTF-8",
         Bytes{0xFF, 0xFE, '@', 0, '=', 0, '"', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE, '"', 0},
         "\xC3\xA9\xF0\x9F\x98\x80", 1033},
        {"UTF-8 byte-order mark", toBytes("\xEF\xBB\xBF@=\"en\"\n\"en\"=dword:809"), "en", 2057},
        {"no final line end", toBytes("@=\"en\"\n\"en\"=dword:00000809"), "en", 2057},
        {"comments and blank lines", toBytes("; language\n\n  \n@=\"en\"\n;\"en\"=dword:1\n"
                                             "\"en\"=dword:00000809\n"), "en", 2057},
        {"blanks around the parts", toBytes("  @ = \"en\" \t\n\t\"en\"\t=\tdword:809  \n"), "en", 2057},
        {"names compare without case", toBytes("@=\"en\"\n\"EN\"=dword:00000809\n"), "en", 2057},
        {"the later value holds", toBytes("@=\"de\"\n\"en\"=dword:1\n@=\"en\"\n\"EN\"=dword:809\n"),
         "en", 2057},
        {"escapes", toBytes("@=\"a\\\\b\\\"c\"\n\"a\\\\b\\\"c\"=dword:419\n"), "a\\b\"c", 1049},
        {"an empty quoted name is the default", toBytes("\"\"=\"en\"\n\"en\"=dword:809\n"), "en", 2057},
        {"a number as the name", toBytes("@=dword:00006e65\n\"en\"=dword:419\n"), "en", 1049},
        {"uppercase hexadecimal", toBytes("@=\"en\"\n\"en\"=DWORD:0000ABCD\n"), "en", 0xABCD},
        {"a string as the LCID", toBytes("@=\"en\"\n\"en\"=\"A\"\n"), "en", 0x0041},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new home for each case, so that values from the case before cannot answer for this
        // one.
        ScratchConfigHome home;
        home.write(kFile, c.file);
        EXPECT_EQ(shortNameOf(kApplication), c.shortName);
        EXPECT_EQ(getLangLCID(kApplication), c.lcid);
    }
}

// A line that cannot be read holds no value; the lines around it still count.
TEST(SettingsFileTest, DamagedLinesGiveTheDefaults) {
    // What survives depends on the line that is damaged. Without a readable "@" line the name is
    // "cz", so a good "en" line is never asked for and the LCID is 1033. With a good "@" line and
    // a bad number, as with nine digits, the name is still "en". A lone byte after the last UTF-16
    // line end harms neither value before it.
    const FileCase cases[] = {
        {"empty file", Bytes{}, "cz", 1033},
        {"byte-order mark only", Bytes{0xFF, 0xFE}, "cz", 1033},
        {"odd UTF-16 byte", withByte(utf16("@=\"en\"\n\"en\"=dword:809\n"), 'x'), "en", 2057},
        {"NUL bytes", Bytes(64, 0), "cz", 1033},
        {"UTF-16 without a byte-order mark", withoutMark(utf16("@=\"en\"\n")), "cz", 1033},
        {"unquoted text", toBytes("@=en\nen=dword:809\n"), "cz", 1033},
        {"no closing quote", toBytes("@=\"en\n\"en\"=dword:809\n"), "cz", 1033},
        {"unknown escape", toBytes("@=\"e\\n\"\n"), "cz", 1033},
        {"text after the value", toBytes("@=\"en\" x\n\"en\"=dword:809 ; c\n"), "cz", 1033},
        {"no '='", toBytes("@\"en\"\n"), "cz", 1033},
        {"nine digits", toBytes("@=\"en\"\n\"en\"=dword:000000809\n"), "en", 1033},
        {"no digits", toBytes("@=\"en\"\n\"en\"=dword:\n"), "en", 1033},
        {"not hexadecimal", toBytes("@=\"en\"\n\"en\"=dword:0x809\n"), "en", 1033},
        {"other value types", toBytes("@=hex:65,6e,00\n\"en\"=hex(4):09,08,00,00\n"), "cz", 1033},
        {"a damaged line among good ones", toBytes("@=\"en\"\n\"en\"=dword:zz\n\"en\"=dword:809\n"),
         "en", 2057},
        {"a damaged later line keeps the earlier value", toBytes("@=\"en\"\n@=\"de\n"), "en", 1033},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchConfigHome home;
        home.write(kFile, c.file);
        EXPECT_EQ(shortNameOf(kApplication), c.shortName);
        EXPECT_EQ(getLangLCID(kApplication), c.lcid);
    }
}

TEST(SettingsFileTest, SettingsThatAreNoFileGiveTheDefaults) {
    ScratchConfigHome home;
    // Makes a directory at the very path where the settings file is expected.
    std::filesystem::create_directories(home.settingsPath(kApplication));
    EXPECT_EQ(shortNameOf(kApplication), "cz");
    // A FIFO without a writer would block a plain read for ever.
    std::filesystem::create_directories(home.dir().path() / "Tarnvellion/Fifo");
    // mkfifo does not create parent folders, so the line before must come first.
    ASSERT_EQ(::mkfifo(home.settingsPath("Fifo").c_str(), 0600), 0);
    // A reader that waited for a writer would hang here and never reach the comparison.
    EXPECT_EQ(shortNameOf("Fifo"), "cz");
    EXPECT_EQ(getLangLCID("Fifo"), 1033u);
}

// The settings of these names would lie outside the application's own folder, or there is no
// folder to name; settings placed where each would lead are not read.
TEST(SettingsFileTest, NamesThatLeaveTheirFolderGetTheDefaults) {
    ScratchConfigHome home;
    const std::string settings = "@=\"en\"\n\"en\"=dword:809\n";
    // These are the places a plain joining of paths would reach: "", "." and "/" lead to
    // Tarnvellion/lang, ".." to lang, and "../other" to other/lang. Because a file exists at each,
    // a name that was let through would give 2057 instead of 1033.
    for (const char* file : {"Tarnvellion/lang", "lang", "Tarnvellion/a/b/lang", "Tarnvellion/a\\b/lang",
                             "Tarnvellion/\\/lang", "other/lang"})
        home.write(file, settings);
    // The backslash is refused too, although POSIX allows it in a file name: the folder "a\b"
    // exists here and is still not read.
    for (const char* application : {"", ".", "..", "a/b", "a\\b", "\\", "../other", "/"}) {
        EXPECT_EQ(shortNameOf(application), "cz") << application;
        EXPECT_EQ(getLangLCID(application), 1033u) << application;
    }
    // Names that only look odd are names like any other.
    for (const char* application : {"...", ".hidden", "a b", "a:b"}) {
        // A leading dot, a blank or a colon does not leave the folder, so these settings must be
        // found.
        home.write(std::string("Tarnvellion/") + application + "/lang", settings);
        EXPECT_EQ(getLangLCID(application), 2057u) << application;
    }
}

TEST(SettingsFileTest, AnOverlongNameGetsTheDefaults) {
    ScratchConfigHome home;
    // Longer than a whole path may be under Linux (4096 bytes); the call must still return the
    // default.
    EXPECT_EQ(getLangLCID(std::string(5000, 'a').c_str()), 1033u);
}

struct HomeCase {
    std::optional<std::string> configHome;  // XDG_CONFIG_HOME; relative to nothing
    bool hasHome;                           // HOME is the scratch folder
    const char* file;                       // where the settings are, in the scratch folder
    std::uint32_t lcid;
};

TEST(SettingsFileTest, FindsTheConfigurationFolder) {
    TempDir dir;
    const std::string config = dir.file("config");
    // An empty or relative XDG_CONFIG_HOME counts as unset, so the settings come from .config
    // under HOME. An absolute one is final: in the fifth row the file lies in .config, but it is
    // not looked for there, which gives 1033. The last row has neither variable and so no folder
    // to search.
    const HomeCase cases[] = {
        {config, true, "config/Tarnvellion/Sample/lang", 2057},
        {std::nullopt, true, ".config/Tarnvellion/Sample/lang", 2057},
        {"", true, ".config/Tarnvellion/Sample/lang", 2057},
        {"relative/config", true, ".config/Tarnvellion/Sample/lang", 2057},
        {config, true, ".config/Tarnvellion/Sample/lang", 1033},
        {std::nullopt, false, ".config/Tarnvellion/Sample/lang", 1033},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // All cases share one scratch folder. Without this the file from the first row would still
        // be in "config" and give 2057 in the fifth, where 1033 is expected.
        std::filesystem::remove_all(dir.path() / "config");
        std::filesystem::remove_all(dir.path() / ".config");
        const auto path = dir.path() / c.file;
        std::filesystem::create_directories(path.parent_path());
        hshtab::testing::writeFile(path.string(), std::string("@=\"en\"\n\"en\"=dword:809\n"));
        // Both variables are named objects so that they last until the lookup below is done; a
        // temporary would be gone by then.
        EnvironmentVariable xdg("XDG_CONFIG_HOME", c.configHome);
        EnvironmentVariable home("HOME", c.hasHome ? std::optional(dir.path().string()) : std::nullopt);
        EXPECT_EQ(getLangLCID(kApplication), c.lcid);
    }
}

}  // namespace
