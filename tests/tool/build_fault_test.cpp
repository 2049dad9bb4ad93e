// `hshtab build`, run in-process, with every step of writing the table failing in turn:
// exit status 1, a message naming the table, the previous table intact, no temporary left.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "support/table_writer.h"
#include "support/test_files.h"
#include "support/write_faults.h"
#include "tools/command.h"

namespace hshtab::testing {
namespace {

// Runs the build once without a fault to count its calls of each writing step, then once more for
// each step, call and error found that way. Each round puts the old table back first, so a round
// that did replace it cannot affect the next. Because the counts come from a real run, a writer
// that makes more calls gets more rounds with no change here.
int build(const std::string& source, const std::string& table) {
    const char* argv[] = {"hshtab", "build", source.c_str(), table.c_str()};
    return tool::runCommand(4, argv);
}

std::size_t filesIn(const std::filesystem::path& folder) {
    return std::size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(BuildFaults, EveryFailedStepIsReportedAndLeavesThePreviousTable) {
    TempDir dir;
    const std::string source = dir.file("strings.txt");
    const std::string table = dir.file("strings.hsh");
    const Bytes previous = TableWriter().add("IDS_OK", "the previous table").bytes();
    writeFile(table, previous);
    std::string text;
    for (int i = 0; i < 200; ++i) text += "$$IDS_" + std::to_string(i) + "=text " + std::to_string(i) + "\n";
    writeFile(source, text);

    std::vector<WriteFault> faults;
    {
        WriteFaults counting(512);
        ASSERT_EQ(build(source, table), 0);
        // Calls are numbered from 1, so a step called 3 times adds 3 faults per error, and a step
        // that was not called adds none.
        for (const WriteStep step : kWriteSteps)
            for (int call = 1; call <= counting.calls(step); ++call)
                for (const WriteError error : kWriteErrors) faults.push_back({step, call, error});
    }
    for (const auto& fault : faults) {
        SCOPED_TRACE(describe(fault));
        writeFile(table, previous);
        ::testing::internal::CaptureStderr();
        int status = 0;
        bool renamed = false;
        {
            // The block ends the injection before the checks below read the table and list the
            // folder.
            WriteFaults injected(fault, 512);
            status = build(source, table);
            renamed = injected.renamedBeforeFault();
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find("hshtab: error: "), std::string::npos) << err;
        EXPECT_NE(err.find(table), std::string::npos) << err;
        // A fault that strikes after the rename finds the new table already in place, so the old
        // bytes can be demanded only before it.
        if (!renamed) {
            EXPECT_EQ(readFile(table), previous);
        }
        // The two files are the source and the table.
        EXPECT_EQ(filesIn(dir.path()), 2u) << "a temporary was left";
    }
    std::cout << "hshtab build: " << faults.size() << " injected faults, each reported\n";
}

}  // namespace
}  // namespace hshtab::testing
