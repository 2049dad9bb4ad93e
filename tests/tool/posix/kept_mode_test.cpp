// A replaced output keeps the permission bits of the file it replaces, through a link too; a
// new one gets those of the umask, as any file a program creates.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(KeptMode, AReplacedFileKeepsItsModeAndANewOneGetsTheUmasks) {
    TempDir dir;
    const auto source = dir.file("en.txt");
    writeFile(source, "$$IDS_OK=OK\n");
    const auto kept = dir.file("kept.hsh");
    writeFile(kept, "");
    ::chmod(kept.c_str(), 0640);
    std::filesystem::create_symlink("kept.hsh", dir.file("link.hsh"));
    const mode_t umask = ::umask(022);
    ::umask(umask);
    for (const auto& output : {kept, dir.file("link.hsh")}) {
        ASSERT_EQ(hshtab({"build", source, output}).status, 0);
        EXPECT_EQ(modeOf(kept), 0640u) << output;
    }
    ASSERT_EQ(hshtab({"pseudo", source, dir.file("new.txt")}).status, 0);
    EXPECT_EQ(modeOf(dir.file("new.txt")), 0666u & ~umask);
}

}  // namespace
}  // namespace hshtab::testing
