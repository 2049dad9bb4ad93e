// `hshtab build` killed with SIGKILL at random moments, again and again: whatever instant
// the process dies, the table is the old one or the new one, never a mixture or a stub.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "support/process.h"
#include "support/test_files.h"
#include "tool/tool.h"

// Two sources of 10000 entries are first built undisturbed, which gives the exact bytes of both
// tables and the average build time. A loop then starts a build of the source the standing table
// does not come from, sleeps for a random time, kills and reaps the process, and compares the
// table with the two recorded images. `current` carries the outcome of one round into the next, so
// the table may be read only after the child has been reaped.
extern char** environ;

namespace hshtab::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Two flavours share the same 10000 keys and differ in every value, as in `$$IDS_7=first 7`, so
// their tables cannot be equal.
std::string sourceOf(const std::string& flavour) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "$$IDS_" + std::to_string(i) + "=" + flavour + " " + std::to_string(i) + "\n";
    return text;
}

// Starts `hshtab build source table` with its output thrown away.
pid_t startBuild(const std::string& source, const std::string& table) {
    static const std::string program = besideThisExecutable(HSHTAB_TOOL_FILE_NAME);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {program.c_str(), "build", source.c_str(), table.c_str(), nullptr};
    pid_t pid = -1;
    // posix_spawn returns an error number, with 0 for success, and does not wait: the caller owns
    // the pid and must reap it. No shell stands between, so a signal to this pid hits the build
    // itself.
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

TEST(KilledBuilds, LeaveTheOldTableOrTheNewOne) {
    TempDir dir;
    const std::string sources[2] = {dir.file("a.txt"), dir.file("b.txt")};
    writeFile(sources[0], sourceOf("first"));
    writeFile(sources[1], sourceOf("second, longer"));
    const std::string table = dir.file("strings.hsh");
    Bytes tables[2];
    const auto started = Clock::now();
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(hshtab({"build", sources[i], table}).status, 0);
        tables[i] = readFile(table);
    }
    // Half the time of both builds, reading back included, so the delays scale with the speed of
    // the machine.
    const auto oneBuild = (Clock::now() - started) / 2;

    // A seed of its own each run, printed so that a failure can be replayed with
    // HSHTAB_KILL_SEED=N.
    const char* given = std::getenv("HSHTAB_KILL_SEED");
    const std::uint32_t seed = given ? std::uint32_t(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::cout << "kill delays from seed " << seed << " (HSHTAB_KILL_SEED=" << seed << " replays them)\n";
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 random(seed);
    // From zero to one and a half build times: a build of 20 ms gives 0 to 30 ms, so kills can
    // fall before, during and after the work.
    std::uniform_int_distribution<long long> delay(0, std::chrono::duration_cast<std::chrono::microseconds>(oneBuild).count() * 3 / 2);
    int kills = 0, keptOld = 0, tookNew = 0;
    int current = 1;  // the table now standing was built from sources[current]
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < deadline && kills < 400) {
        const int next = 1 - current;
        const pid_t pid = startBuild(sources[next], table);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // A build that ended before the kill stays a zombie until this wait, so its pid cannot
        // have passed to another process when the signal is sent.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ++kills;
        const Bytes now = readFile(table);
        // Builds that finished before the signal are counted here too.
        if (now == tables[next]) {
            ++tookNew;
            current = next;
        } else {
            ASSERT_EQ(now, tables[current]) << "after kill " << kills << " the table is neither the old nor the new one"
                                             << " (seed " << seed << ")";
            ++keptOld;
        }
    }
    std::cout << "killed " << kills << " builds: " << keptOld << " left the old table, " << tookNew
              << " the new one, none anything else\n";
    RecordProperty("kills", kills);
    EXPECT_GE(kills, 10) << "too few kills to tell";
}

}  // namespace
}  // namespace hshtab::testing
