// Every step of writing a table failing in turn (create, each write, flush, close, rename,
// each with no space, an I/O error and access denied): the call says so, the previous table
// stays as it was, and no temporary is left beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "hshtab.h"
#include "support/test_files.h"
#include "support/write_faults.h"

namespace hshtab::testing {
namespace {

// Small writes, so a table takes many and each of them fails once.
constexpr std::size_t kLargestWrite = 1024;

std::string sourceOf(int entries, const std::string& text) {
    std::string source;
    for (int i = 0; i < entries; ++i) source += "$$IDS_TEXT_" + std::to_string(i) + "=" + text + "\n";
    return source;
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each fault a clean run's calls allow: every call of every step, with every error.
std::vector<WriteFault> everyFault(const WriteFaults& counted) {
    std::vector<WriteFault> faults;
    for (const WriteStep step : kWriteSteps)
        for (int call = 1; call <= counted.calls(step); ++call)
            for (const WriteError error : kWriteErrors) faults.push_back({step, call, error});
    return faults;
}

class WriteFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(oldSource, sourceOf(300, "the old text"));
        writeFile(newSource, sourceOf(400, "the new, longer text"));
        ASSERT_EQ(createHash(newSource.c_str(), table.c_str()), 1);
        newTable = readFile(table);
        ASSERT_EQ(createHash(oldSource.c_str(), table.c_str()), 1);
        oldTable = readFile(table);
    }

    TempDir dir;
    const std::string oldSource = dir.file("old.txt");
    const std::string newSource = dir.file("new.txt");
    const std::string table = dir.file("strings.hsh");
    Bytes oldTable, newTable;
};

TEST_F(WriteFaultTest, EveryFailedStepOfABuildLeavesThePreviousTable) {
    std::vector<WriteFault> faults;
    {
        WriteFaults counting(kLargestWrite);
        ASSERT_EQ(createHash(newSource.c_str(), table.c_str()), 1);
        faults = everyFault(counting);
        EXPECT_GT(counting.calls(WriteStep::write), 8) << "the table should take many writes";
    }
    ASSERT_EQ(readFile(table), newTable);
    const auto namesBefore = namesIn(dir.path());

    for (const auto& fault : faults) {
        SCOPED_TRACE(describe(fault));
        writeFile(table, oldTable);
        bool renamed = false;
        {
            WriteFaults injected(fault, kLargestWrite);
            EXPECT_EQ(createHash(newSource.c_str(), table.c_str()), 0);
            ASSERT_TRUE(injected.fired());
            renamed = injected.renamedBeforeFault();
        }
        // Only flushing the folder (POSIX) comes after the rename: the new table is then in
        // place, complete, and the build still reports that it may not outlast a power loss.
        EXPECT_EQ(readFile(table), renamed ? newTable : oldTable);
        if (renamed) {
            EXPECT_EQ(fault.step, WriteStep::flush);
        }
        EXPECT_EQ(namesIn(dir.path()), namesBefore) << "a temporary was left";
    }
    std::cout << "createHash: " << faults.size() << " injected faults, each reported\n";
}

TEST_F(WriteFaultTest, EveryFailedStepOfTheEmptyTableLeavesNoFile) {
    // A source that cannot be read writes the empty table only where none stands yet.
    const std::string missing = dir.file("missing.txt");
    const std::string fresh = dir.file("fresh.hsh");
    std::vector<WriteFault> faults;
    {
        WriteFaults counting(kLargestWrite);
        ASSERT_EQ(createHash(missing.c_str(), fresh.c_str()), 0);
        faults = everyFault(counting);
    }
    const Bytes emptyTable = readFile(fresh);
    std::filesystem::remove(fresh);
    const auto namesBefore = namesIn(dir.path());

    for (const auto& fault : faults) {
        SCOPED_TRACE(describe(fault));
        bool renamed = false;
        {
            WriteFaults injected(fault, kLargestWrite);
            EXPECT_EQ(createHash(missing.c_str(), fresh.c_str()), 0);
            ASSERT_TRUE(injected.fired());
            renamed = injected.renamedBeforeFault();
        }
        if (renamed) {
            EXPECT_EQ(readFile(fresh), emptyTable);
            std::filesystem::remove(fresh);
        }
        EXPECT_EQ(namesIn(dir.path()), namesBefore) << "a temporary or a partial table was left";
    }
    std::cout << "createHash of the empty table: " << faults.size() << " injected faults, each reported\n";
}

}  // namespace
}  // namespace hshtab::testing
