// What a build does on each platform: the same bytes everywhere, the trace of keys, and
// writes that fail half way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hshtab.h"
#include "support/table_writer.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#endif

namespace {

using namespace std::string_literals;
using hshtab::testing::Bytes;
using hshtab::testing::readFile;
using hshtab::testing::TableWriter;
using hshtab::testing::TempDir;
using hshtab::testing::writeFile;

// The table of the fixture was written by the tests' own writer from the entries the
// fixture spells out; the Linux library and both DLLs must build exactly these bytes.
TEST(BuildPlatform, SampleBuildsTheCommittedTableByteForByte) {
    const TempDir dir;
    const auto table = dir.file("sample.hsh");
    ASSERT_EQ(createHash("data/sample.src", table.c_str()), 1);
    EXPECT_EQ(readFile(table), readFile("data/sample.hsh"));
}

// Keys that reach hashing are traced, stored or not; too short and "="-less ones are not.
const std::string kTracedSource =
    "$$AB=1\n$$A=2\n$$C D=3\n$$\xe9\xe9=4\n$$EF\n$$GH=" + std::string(65536, 'v') + "\n$$IJ=5";
const std::string kTrace = "AB\nC D\n\xe9\xe9\nGH\nIJ\n";

#ifdef _WIN32

// OutputDebugStringA raises DBG_PRINTEXCEPTION_C with the string; a vectored handler sees
// it before the system's own handling goes on.
std::string* debugOutput = nullptr;

LONG CALLBACK captureDebugString(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (debugOutput && record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2)
        debugOutput->append(reinterpret_cast<const char*>(record->ExceptionInformation[1]),
                            std::size_t(record->ExceptionInformation[0]) - 1);
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST(BuildPlatform, TracesKeysToTheDebugOutput) {
    const TempDir dir;
    writeFile(dir.file("source.txt"), kTracedSource);
    std::string captured;
    debugOutput = &captured;
    void* handler = AddVectoredExceptionHandler(1, captureDebugString);
    const int result = createHash(dir.file("source.txt").c_str(), dir.file("table.hsh").c_str());
    RemoveVectoredExceptionHandler(handler);
    debugOutput = nullptr;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(captured, kTrace);
}

#else

// Sets an environment variable for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedEnvironment() { unsetenv(name_); }

private:
    const char* name_;
};

TEST(BuildPlatform, TracesKeysToTheFileTheEnvironmentNames) {
    const TempDir dir;
    const auto source = dir.file("source.txt"), table = dir.file("table.hsh"), log = dir.file("trace.log");
    writeFile(source, kTracedSource);
    writeFile(log, "earlier\n"s);
    {
        const ScopedEnvironment named("HSHTAB_DEBUG_LOG", log.c_str());
        EXPECT_EQ(createHash(source.c_str(), table.c_str()), 1);
    }
    EXPECT_EQ(readFile(log), hshtab::testing::toBytes("earlier\n" + kTrace));
    {
        const ScopedEnvironment unset("HSHTAB_DEBUG_LOG", nullptr);
        EXPECT_EQ(createHash(source.c_str(), table.c_str()), 1);
    }
    EXPECT_EQ(readFile(log), hshtab::testing::toBytes("earlier\n" + kTrace)) << "unset: no trace";
    {
        const ScopedEnvironment unwritable("HSHTAB_DEBUG_LOG", dir.path().string().c_str());
        EXPECT_EQ(createHash(source.c_str(), table.c_str()), 1) << "a trace that fails is ignored";
    }
}

// With a limit on file sizes the table's write fails half way: the old table stays and
// the temporary file goes.
TEST(BuildPlatform, WriteFailingHalfWayLeavesThePreviousTable) {
    const TempDir dir;
    const auto source = dir.file("source.txt"), table = dir.file("table.hsh");
    const auto previous = TableWriter().add("IDS_OK", "previous").bytes();
    writeFile(table, previous);
    std::string text;
    for (int i = 0; i < 200; ++i) text += "$$IDS_" + std::to_string(i) + "=some text\n";
    writeFile(source, text);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 2000;
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = createHash(source.c_str(), table.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(table), previous);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 2u) << "source and table only";
}

#endif

}  // namespace
