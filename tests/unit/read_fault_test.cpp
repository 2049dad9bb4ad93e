// Reads that the system interrupts or cuts short, files that shrink or grow between being
// measured and read, failed reads, measures and mappings: every reader gives the whole file
// or a clear error, and a build never writes a table from part of its source.
#include <gtest/gtest.h>

#include <string>

#include "hshtab.h"
#include "platform/file_io.h"
#include "support/read_faults.h"
#include "support/test_files.h"

namespace hshtab::testing {
namespace {

std::string sourceOf(int entries) {
    std::string source;
    for (int i = 0; i < entries; ++i) source += "$$IDS_TEXT_" + std::to_string(i) + "=text number " + std::to_string(i) + "\n";
    return source;
}

// Whether the fault leaves the file readable in full: it only makes the reading harder.
bool isHarmless(ReadFault fault) {
    return fault == ReadFault::interrupted || fault == ReadFault::shortReads || fault == ReadFault::mappingFails;
}

class ReadFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(source, sourceOf(300));
        ASSERT_EQ(createHash(source.c_str(), table.c_str()), 1);
        built = readFile(table);
    }
    TempDir dir;
    const std::string source = dir.file("strings.txt");
    const std::string table = dir.file("strings.hsh");
    Bytes built;
};

TEST_F(ReadFaultTest, AWholeFileReadIsCompleteOrSaysWhatHappened) {
    const Bytes expected = readFile(source);
    for (const ReadFault fault : kReadFaults) {
        if (!happensHere(fault)) continue;
        SCOPED_TRACE(describe(fault));
        writeFile(source, expected);
        std::string message;
        Bytes read;
        {
            const ReadFaults faults(fault);
            const platform::FileContents contents(source.c_str());
            message = contents.status().message();
            read.assign(contents.bytes().begin(), contents.bytes().end());
        }
        if (isHarmless(fault)) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(read, expected);
        } else if (fault == ReadFault::shrinks || fault == ReadFault::grows) {
            EXPECT_EQ(message, "cannot read " + source + ": the file " + (fault == ReadFault::shrinks ? "shrank" : "grew") +
                                   " while it was read; read it again once it is written");
            EXPECT_TRUE(read.empty());
        } else {
            EXPECT_EQ(message.rfind("cannot ", 0), 0u) << message;
            EXPECT_NE(message.find(source + ": "), std::string::npos) << message;
            EXPECT_TRUE(read.empty());
        }
    }
}

// A source that changes while it is read gave a table whose last text was cut off.
TEST_F(ReadFaultTest, ABuildOfASourceThatChangesKeepsThePreviousTable) {
    const Bytes previous = readFile(table);
    for (const ReadFault fault : kReadFaults) {
        if (!happensHere(fault)) continue;
        SCOPED_TRACE(describe(fault));
        writeFile(source, sourceOf(400));
        writeFile(table, previous);
        int built = -1;
        {
            const ReadFaults faults(fault);
            built = createHash(source.c_str(), table.c_str());
        }
        EXPECT_EQ(built, isHarmless(fault) ? 1 : 0);
        if (!isHarmless(fault)) {
            EXPECT_EQ(readFile(table), previous) << "never a table of part of the source";
        }
    }
}

TEST_F(ReadFaultTest, ATableThatCannotBeMappedOrMeasuredLoadsAsNoTable) {
    for (const ReadFault fault : {ReadFault::mappingFails, ReadFault::measureFails, ReadFault::shortReads}) {
        SCOPED_TRACE(describe(fault));
        const ReadFaults faults(fault);
        StringSet* set = initStringSet(table.c_str());
        const char* text = getString(set, "IDS_TEXT_7");
        EXPECT_STREQ(text, fault == ReadFault::shortReads ? "text number 7" : "IDS_TEXT_7");
        freeStringSet(set);
    }
}

}  // namespace
}  // namespace hshtab::testing
