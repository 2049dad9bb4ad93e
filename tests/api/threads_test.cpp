// The library from many threads at once, as hosts use it: lookups on one set while other
// threads open and free sets of their own, the language settings read everywhere, and
// tables built side by side. The linux-tsan preset runs these under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hshtab.h"
#include "support/scratch_settings.h"
#include "support/table_writer.h"
#include "support/test_files.h"

namespace hshtab::testing {
namespace {

// The tests prepare their files or settings on one thread, let runTogether start the workers at
// the same moment, and judge the result after all have ended. Workers do not assert anything
// themselves: each returns the number of wrong answers it saw, and the sum must be 0. Sets,
// settings and files used by several threads are created before the start and released only after
// the join.
constexpr int kThreads = 6;

std::string keyOf(int i) { return "IDS_KEY_" + std::to_string(i); }
// The flavour tells whose table a text came from, so an answer from the wrong set is a mismatch
// even though the keys are the same.
std::string textOf(int i, const std::string& flavour) { return flavour + " text " + std::to_string(i); }

Bytes tableOf(int entries, const std::string& flavour) {
    TableWriter table;
    for (int i = 0; i < entries; ++i) table.add(keyOf(i), textOf(i, flavour));
    return table.bytes();
}

// Runs `work(thread)` on kThreads threads plus `others` more running `other(thread)`, and
// counts the mismatches they report.
template <typename Work, typename Other>
int runTogether(Work work, int others, Other other) {
    // Atomic because the threads add their counts as they finish, possibly at once.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    // `t` is captured by value, since the loop changes it while the threads start. Capturing the
    // rest by reference is fine because every thread is joined before this function returns.
    for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { mismatches += work(t); });
    for (int t = 0; t < others; ++t) threads.emplace_back([&, t] { mismatches += other(t); });
    for (auto& thread : threads) thread.join();
    return mismatches;
}

TEST(Threads, LookupsOnOneSetWhileOtherThreadsOpenAndFreeSets) {
    TempDir dir;
    const std::string shared = dir.file("shared.hsh");
    writeFile(shared, tableOf(500, "shared"));
    for (int t = 0; t < 3; ++t) writeFile(dir.file("own" + std::to_string(t) + ".hsh"), tableOf(50, "own"));
    // Opened before the threads start and freed after they are joined, so no lookup can meet a
    // freed set.
    StringSet* set = initStringSet(shared.c_str());
    ASSERT_NE(set, nullptr);

    // Six threads make 20 * 500 lookups each on the shared set, while three more open and free
    // their own. The readers pass `set` and not null, because each open and free of the others
    // changes the default set.
    const int mismatches = runTogether(
        [&](int) {
            int wrong = 0;
            for (int round = 0; round < 20; ++round)
                for (int i = 0; i < 500; ++i)
                    wrong += getString(set, keyOf(i).c_str()) != textOf(i, "shared");
            return wrong;
        },
        3,
        [&](int t) {
            int wrong = 0;
            // `t` runs from 0 to 2 here, matching the three files written above.
            const std::string own = dir.file("own" + std::to_string(t) + ".hsh");
            for (int round = 0; round < 100; ++round) {
                StringSet* mine = initStringSet(own.c_str());
                wrong += getString(mine, keyOf(7).c_str()) != textOf(7, "own");
                freeStringSet(mine);
            }
            return wrong;
        });
    EXPECT_EQ(mismatches, 0);
    freeStringSet(set);
}

TEST(Threads, LanguageSettingsReadFromManyThreads) {
    // Outlives all the threads, which only read the settings.
    ScratchSettings settings;
    const std::string english = settings.newApplication();
    settings.setString(english, "", "en");
    settings.setNumber(english, "en", 0x0809);
    const std::string russian = settings.newApplication();
    settings.setString(russian, "", "ru");
    settings.setNumber(russian, "ru", 0x0419);
    // Stores nothing, so its LCID must stay 1033 whatever the other two applications hold.
    const std::string unset = settings.newApplication();

    const int mismatches = runTogether(
        [&](int t) {
            int wrong = 0;
            for (int round = 0; round < 200; ++round) {
                // On the thread's own stack, so no two calls write to the same buffer.
                char name[8];
                // Neighbouring threads start with different languages: in round 0, thread 0 reads
                // English and thread 1 Russian. An answer kept in shared storage would thus show
                // up as the wrong language.
                const bool ru = (round + t) % 2 == 1;
                const std::string& app = ru ? russian : english;
                wrong += getLangFileExtension(app.c_str(), name, sizeof name) != 2;
                wrong += std::strcmp(name, ru ? "ru" : "en") != 0;
                wrong += getLangLCID(app.c_str()) != (ru ? 0x0419u : 0x0809u);
                // 0x0419 is 1049, which gives 204; 0x0809 is 2057, which gives 0.
                wrong += getLangCharset(app.c_str()) != (ru ? 204 : 0);
                wrong += getLangLCID(unset.c_str()) != 1033u;
            }
            return wrong;
        },
        0, [](int) { return 0; });
    EXPECT_EQ(mismatches, 0);
}

TEST(Threads, TablesBuiltSideBySide) {
    TempDir dir;
    // One line per key, such as "$$IDS_KEY_0=3 text 0" for thread 3: the sources share their keys
    // and differ in their texts.
    const auto sourceOf = [&](int t) {
        std::string text;
        for (int i = 0; i < 2000; ++i) text += "$$" + keyOf(i) + "=" + textOf(i, std::to_string(t)) + "\n";
        return text;
    };
    for (int t = 0; t < kThreads; ++t) writeFile(dir.file("s" + std::to_string(t) + ".txt"), sourceOf(t));

    const int mismatches = runTogether(
        [&](int t) {
            int wrong = 0;
            const std::string source = dir.file("s" + std::to_string(t) + ".txt");
            // Each thread has its own source and target but shares the folder with the others.
            // From the second round on, the build replaces the table of the round before.
            const std::string table = dir.file("t" + std::to_string(t) + ".hsh");
            for (int round = 0; round < 5; ++round) wrong += createHash(source.c_str(), table.c_str()) != 1;
            return wrong;
        },
        0, [](int) { return 0; });
    // Stops here on a failure, because the tables checked below might then be missing.
    ASSERT_EQ(mismatches, 0);
    for (int t = 0; t < kThreads; ++t) {
        const std::string table = dir.file("t" + std::to_string(t) + ".hsh");
        StringSet* set = initStringSet(table.c_str());
        // A sample of 21 keys, from 0 to 1940 in steps of 97. The text starts with the thread's
        // number, so content from another thread's table would be noticed.
        for (int i = 0; i < 2000; i += 97)
            EXPECT_STREQ(getString(set, keyOf(i).c_str()), textOf(i, std::to_string(t)).c_str()) << table;
        freeStringSet(set);
    }
}

}  // namespace
}  // namespace hshtab::testing
