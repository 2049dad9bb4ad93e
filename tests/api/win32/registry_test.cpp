// The language settings in the real registry (Wine's, in the test runs): what only the
// registry can hold, and the limit on the key path.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "hshtab.h"
#include "support/win32/scratch_registry.h"

namespace {

using hshtab::testing::Bytes;
using hshtab::testing::deleteApplicationKey;
using hshtab::testing::setRegistryValue;

// A key of the test's own, deleted at the end.
class RegistryTest : public ::testing::Test {
protected:
    // A name of `length` characters, when given.
    std::string newApplication(std::size_t length = 0) {
        auto name = "hshtab-registry-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(next_++);
        if (name.size() < length) name.append(length - name.size(), 'k');
        deleteApplicationKey(name);
        created_.push_back(name);
        return name;
    }
    void TearDown() override {
        for (const auto& name : created_) deleteApplicationKey(name);
    }

private:
    std::vector<std::string> created_;
    int next_ = 0;
};

struct BinaryCase {
    Bytes value;
    std::uint32_t lcid;
};

// The bytes of a value replace those of 1033 (0x00000409) from the least significant up.
TEST_F(RegistryTest, BinaryValuesReplaceTheLowBytesOf1033) {
    const BinaryCase cases[] = {
        {{}, 1033},
        {{0x19}, 0x0419},
        {{0x09, 0x08}, 0x0809},
        {{0x01, 0x02, 0x03}, 0x030201},
        {{0x01, 0x02, 0x03, 0x04}, 0x04030201},
        {{0x01, 0x02, 0x03, 0x04, 0x05}, 1033},
    };
    for (const auto& c : cases) {
        const auto application = newApplication();
        setRegistryValue(application, "", REG_SZ, {'r', 'u', 0});
        setRegistryValue(application, "ru", REG_BINARY, c.value);
        EXPECT_EQ(getLangLCID(application.c_str()), c.lcid) << c.value.size() << " bytes";
    }
}

TEST_F(RegistryTest, OneByteOver1033MakesARussianLCID) {
    const auto application = newApplication();
    setRegistryValue(application, "", REG_SZ, {'r', 'u', 0});
    setRegistryValue(application, "ru", REG_BINARY, {0x19});
    EXPECT_EQ(getLangCharset(application.c_str()), 204);
}

// The library terminates a name stored without its NUL, within the buffer.
TEST_F(RegistryTest, NameStoredWithoutNUL) {
    const auto application = newApplication();
    setRegistryValue(application, "", REG_BINARY, {'e', 'n'});
    setRegistryValue(application, "en", REG_DWORD, {0x09, 0x08, 0, 0});
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(getLangFileExtension(application.c_str(), buffer, 3), 2);
    EXPECT_STREQ(buffer, "en");
    EXPECT_EQ(buffer[3], '#');
    EXPECT_EQ(getLangFileExtension(application.c_str(), buffer, 2), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(getLangLCID(application.c_str()), 2057u);
}

// "SOFTWARE\Tarnvellion\" and "\lang" take 26 characters of the 259 the key path may hold.
TEST_F(RegistryTest, KeyPathsOfMoreThan259CharactersGetTheDefaults) {
    for (std::size_t length : {233u, 234u}) {
        const auto application = newApplication(length);
        ASSERT_EQ(application.size(), length);
        setRegistryValue(application, "", REG_SZ, {'e', 'n', 0});
        setRegistryValue(application, "en", REG_DWORD, {0x09, 0x08, 0, 0});
        EXPECT_EQ(getLangLCID(application.c_str()), length == 233 ? 2057u : 1033u) << length;
    }
}

// On Windows the name goes into the key path as it is given.
TEST_F(RegistryTest, ApplicationNameIsPartOfTheKeyPath) {
    const auto application = newApplication();
    setRegistryValue(application + "\\sub", "", REG_SZ, {'e', 'n', 0});
    setRegistryValue(application + "\\sub", "en", REG_DWORD, {0x09, 0x08, 0, 0});
    EXPECT_EQ(getLangLCID((application + "\\sub").c_str()), 2057u);
}

}  // namespace
