// The command's verbs run side by side on shared inputs, as a build system runs them: each
// gives what it gives alone, and builds of one table leave a complete table and no
// temporary behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

TEST(Parallel, VerbsOnSharedInputsGiveWhatTheyGiveAlone) {
    TempDir dir;
    const std::string source = dir.file("strings.txt");
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "$$IDS_" + std::to_string(i) + "=text " + std::to_string(i) + "\n";
    writeFile(source, text);
    const std::string shared = dir.file("shared.hsh");
    ASSERT_EQ(hshtab({"build", source, shared}).status, 0);
    const Bytes expected = readFile(shared);

    // One round of every verb; the same output path for every build of the last kind.
    const std::vector<std::vector<std::string>> verbs = {
        {"build", source, dir.file("same.hsh")},
        {"check", source},
        {"check", shared},
        {"get", shared, "IDS_1234"},
        {"dump", shared},
        {"stats", shared},
    };
    std::vector<ProcessResult> alone;
    for (const auto& verb : verbs) alone.push_back(hshtab(verb));

    std::mutex guard;
    std::vector<std::string> differences;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (std::size_t v = 0; v < verbs.size(); ++v) {
                const std::size_t which = (v + std::size_t(t)) % verbs.size();
                const auto result = hshtab(verbs[which]);
                if (result.status == alone[which].status && result.out == alone[which].out &&
                    result.err == alone[which].err)
                    continue;
                const std::lock_guard lock(guard);
                differences.push_back(verbs[which][0] + " " + verbs[which][1] + ": exit " +
                                      std::to_string(result.status) + ", " + result.err);
            }
        });
    for (auto& thread : threads) thread.join();
    for (const auto& difference : differences) ADD_FAILURE() << difference;
    EXPECT_EQ(readFile(dir.file("same.hsh")), expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3) << "a temporary was left";
}

}  // namespace
}  // namespace hshtab::testing
