// hshtab.dll's version resource: file and product version, description, as GetFileVersionInfo
// reads them from the DLL the test has loaded.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hshtab.h"

namespace {

// SetUp copies the whole version resource into data, and VerQueryValueA hands back pointers into
// that block, so data must not be resized while a test still reads through such a pointer.
class VersionResource : public ::testing::Test {
protected:
    void SetUp() override {
        // A call keeps the DLL among the imports, so it is loaded and can be named by module.
        freeStringSet(nullptr);
        HMODULE dll = GetModuleHandleA("hshtab.dll");
        ASSERT_NE(dll, nullptr);
        char path[MAX_PATH];
        ASSERT_GT(GetModuleFileNameA(dll, path, MAX_PATH), 0u);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
        ASSERT_GT(size, 0u) << "no version resource in " << path;
        data.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, data.data()));
    }

    std::string text(const char* name) {
        // The path carries language and code page as eight hex digits, here 0409 and 04B0; a text
        // stored under another pair comes back as "(missing)".
        const std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
        char* value = nullptr;
        UINT length = 0;
        // A failed query gives a readable word instead of a null pointer, from which no
        // std::string may be built.
        if (!VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
            return "(missing)";
        return std::string(value);
    }

    std::vector<char> data;
};

TEST_F(VersionResource, NumbersAreTheProjectVersion) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // MAKELONG takes the low word first, so the minor number precedes the major one: version 2.5
    // gives 0x00020005.
    const DWORD high = MAKELONG(HSHTAB_VERSION_MINOR, HSHTAB_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, HSHTAB_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_DLL));
}

TEST_F(VersionResource, TextsNameTheDllAndItsVersion) {
    EXPECT_EQ(text("FileVersion"), HSHTAB_VERSION);
    EXPECT_EQ(text("ProductVersion"), HSHTAB_VERSION);
    EXPECT_EQ(text("ProductName"), "hshtab");
    EXPECT_EQ(text("OriginalFilename"), "hshtab.dll");
    EXPECT_NE(text("FileDescription").find("string tables"), std::string::npos);
}

}  // namespace
