// The verbs, run in-process, while reads, measures and mappings misbehave
// (support/read_faults.h): a clear error naming the file and exit status 1, never a crash,
// never a table made of part of a source; or, where the fault only slows reading, the result
// of a run without it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/read_faults.h"
#include "support/test_files.h"
#include "tools/command.h"

namespace hshtab::testing {
namespace {

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

CommandRun run(std::vector<std::string> words, std::optional<ReadFault> fault) {
    words.insert(words.begin(), "hshtab");
    std::vector<const char*> argv;
    for (const auto& word : words) argv.push_back(word.c_str());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int status = 0;
    if (fault) {
        const ReadFaults faults(*fault);
        status = tool::runCommand(int(argv.size()), argv.data());
    } else {
        status = tool::runCommand(int(argv.size()), argv.data());
    }
    std::string out = ::testing::internal::GetCapturedStdout();
    return {status, out, ::testing::internal::GetCapturedStderr()};
}

TEST(ReadFaultCommands, EveryVerbGivesItsResultOrAClearError) {
    TempDir dir;
    const std::string source = dir.file("cs.txt");
    std::string text = "$$LS_USPRIMARYLANGUAGE=0x05\n";
    for (int i = 0; i < 200; ++i) text += "$$IDS_" + std::to_string(i) + "=text " + std::to_string(i) + "\n";
    writeFile(source, text);
    const std::string table = dir.file("cs.hsh");
    const std::string built = dir.file("built.hsh");
    ASSERT_EQ(run({"build", source, table}, std::nullopt).status, 0);
    const Bytes tableBytes = readFile(table);
    // A fault may change the files it reads; each run starts from them as they were.
    const auto restore = [&] {
        writeFile(source, text);
        writeFile(table, tableBytes);
        writeFile(built, Bytes());
    };
    const std::vector<std::vector<std::string>> calls = {
        {"build", source, built},
        {"check", source},
        {"check", table},
        {"get", table, "IDS_7"},
        {"pseudo", source, "-"},
        {"po", "template", source, "-"},
    };
    for (const auto& call : calls) {
        restore();
        const CommandRun clean = run(call, std::nullopt);
        const Bytes cleanTable = readFile(built);
        ASSERT_EQ(clean.status, 0) << call[0] << ": " << clean.err;
        for (const ReadFault fault : kReadFaults) {
            if (!happensHere(fault)) continue;
            SCOPED_TRACE(call[0] + " " + call[1] + " with " + describe(fault));
            restore();
            const CommandRun faulty = run(call, fault);
            // The table of `get` is mapped, as a program maps it, and the rest is read. A table
            // that changes under its mapping is what no mapping reports (one that shrinks ends
            // the program at the first page past its end, as in every program that maps): the
            // table's own bounds are checked instead.
            const bool mapped = call[0] == "get";
            if (mapped && (fault == ReadFault::shrinks || fault == ReadFault::grows)) continue;
            const bool harmless = fault == ReadFault::interrupted || fault == ReadFault::shortReads ||
                                  fault == (mapped ? ReadFault::readFails : ReadFault::mappingFails);
            if (harmless) {
                EXPECT_EQ(faulty.status, 0) << faulty.err;
                EXPECT_EQ(faulty.out, clean.out);
                EXPECT_EQ(readFile(built), cleanTable);
                continue;
            }
            EXPECT_EQ(faulty.status, 1) << faulty.err;
            EXPECT_NE(faulty.err.find("error: "), std::string::npos) << faulty.err;
            EXPECT_NE(faulty.err.find(call[0] == "get" || call[1] == table ? table : source), std::string::npos)
                << faulty.err;
            EXPECT_TRUE(readFile(built).empty()) << "no table written from a source read in part";
        }
    }
}

}  // namespace
}  // namespace hshtab::testing
