// `hshtab dump`: a source that builds the identical table, or a refusal that names why.
#include <gtest/gtest.h>

#include <random>

#include "format/table_format.h"
#include "support/table_writer.h"
#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

// Holds the three paths of a round trip: a source is built to first, first is dumped to dumpPath,
// and the dump is built to second. The files appear only once expectRoundTrip writes them, and
// each further call writes them anew.
class Dump : public ::testing::Test {
protected:
    // Builds `source`, dumps the table, builds the dump, and expects the same bytes twice.
    void expectRoundTrip(const std::string& source, const std::string& what) {
        // The steps are fatal checks because each reads what the one before wrote. A fatal failure
        // returns from this function only, so a caller that loops has to ask HasFatalFailure
        // itself.
        ASSERT_EQ(hshtab({"build", source, first}).status, 0) << what;
        const auto dumped = hshtab({"dump", first});
        ASSERT_EQ(dumped.status, 0) << what << ": " << dumped.err;
        writeFile(dumpPath, dumped.out);
        const auto rebuilt = hshtab({"build", dumpPath, second});
        ASSERT_EQ(rebuilt.status, 0) << what;
        // The first build may drop entries of a source, but a dump holds only what was stored, so
        // building it again must drop none. A dropped entry here would mean the dump wrote
        // something the build reads differently.
        EXPECT_EQ(rebuilt.err.find("not stored"), std::string::npos) << what << ": every dumped entry is stored\n"
                                                                      << rebuilt.err;
        EXPECT_EQ(readFile(second), readFile(first)) << what;
    }
    TempDir dir;
    // These paths are initialised from dir and so have to follow it.
    const std::string first = dir.file("first.hsh");
    const std::string second = dir.file("second.hsh");
    const std::string dumpPath = dir.file("dump.txt");
};

TEST_F(Dump, WritesEveryRecordBucketByBucket) {
    const auto table = dir.file("t.hsh");
    // KO_SDI is IDS_OK backwards and lands in the same bucket. The second IDS_OK is added after
    // it, so the expected output shows that records of a bucket keep their order and that a
    // duplicate is dumped too, not folded into the first.
    TableWriter().add("IDS_OK", "OK").add("KO_SDI", "two\nlines").add("IDS_OK", "dup").add("AB", "").writeTo(table);
    const auto run = hshtab({"dump", table});
    EXPECT_EQ(run.status, 0) << run.err;
    // IDS_OK and KO_SDI hash to 60, AB to 71.
    EXPECT_EQ(run.out, "$$IDS_OK=OK\n$$KO_SDI=two\nlines\n$$IDS_OK=dup\n$$AB=\n");
}

TEST_F(Dump, ThenBuildReproducesTheFixturesAndExamples) {
    for (const std::string source : {"data/sample.src", "examples/strings.txt", "examples/strings.cz.txt"})
        expectRoundTrip(source, source);
}

// Random sources over a small alphabet: colliding and duplicate keys, values with inner
// line breaks, "$" and "=", trailing spaces, and entries the build drops.
std::string generatedSource(std::mt19937& random) {
    // "=" and "$" are among the key bytes on purpose. A picked key of "A=B" gives "$$A=B=...",
    // where the key ends at the first "=" and the rest belongs to the value.
    const std::string keyBytes = "ABab_=$ \xe9";
    const std::string valueBytes = "xy =$\n\r\t\xe9";
    // Draws a length from 0 to `most`, both included, and then each character. `from` must not be
    // empty, since size() - 1 would wrap around.
    auto pick = [&](const std::string& from, std::size_t most) {
        std::string text(std::uniform_int_distribution<std::size_t>(0, most)(random), ' ');
        for (char& c : text) c = from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
        return text;
    };
    // Up to five bytes ahead of the generated entries, so the build also meets sources with text
    // before their first key.
    std::string source = pick(valueBytes, 5);
    // With up to 60 keys of at most four characters from a small alphabet, repeated keys and
    // shared buckets come up often. A count of 0 leaves a source without generated entries.
    const auto entries = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < entries; ++i) source += "$$" + pick(keyBytes, 4) + "=" + pick(valueBytes, 8);
    return source;
}

TEST_F(Dump, ThenBuildReproducesGeneratedTables) {
    // The fixed seed makes a failing round repeatable with the same toolchain. The standard leaves
    // the algorithm of the distributions to the library, so another one may draw other sources
    // from this seed.
    std::mt19937 random(20240601);
    const auto source = dir.file("generated.txt");
    for (int round = 0; round < 25; ++round) {
        writeFile(source, generatedSource(random));
        expectRoundTrip(source, "round " + std::to_string(round));
        // Ends the loop at the first broken round, as the fatal check inside expectRoundTrip left
        // only that function; its message names the round.
        if (HasFatalFailure()) return;
    }
}

TEST_F(Dump, RefusesWhatNoSourceCanExpress) {
    struct Case {
        const char* key;
        const char* value;
        const char* says;
    };
    // The texts are C strings, so no case can hold a NUL byte. Each breaks one rule of the source
    // format: "$$" starts an entry, the first "=" ends a key, and a line break at the end of a
    // value is not part of it.
    const Case cases[] = {
        {"IDS_A", "five $$ dollars", "the value holds \"$$\""},
        {"IDS_A", "ends in a line feed\n", "the value ends in a line break"},
        {"IDS_A", "ends in CR\r", "the value ends in a line break"},
        {"IDS=A", "x", "the key holds \"=\""},
        {"IDS$$A", "x", "the key holds \"$$\""},
    };
    const auto table = dir.file("t.hsh");
    for (const auto& c : cases) {
        // A record that could be dumped goes in ahead of the bad one. The output must still be
        // empty, so a dump is all or nothing.
        TableWriter().add("AB", "fine").add(c.key, c.value).writeTo(table);
        const int bucket = referenceKeyHash(c.key);
        // The offset counts from the start of the bucket. It is 0 unless the bad key shares the
        // bucket of AB, where its record starts after the bytes of the "AB" record.
        const auto sameBucket = bucket == referenceKeyHash("AB") ? TableWriter::record("AB", "fine").size() : 0;
        const auto run = hshtab({"dump", table});
        EXPECT_EQ(run.status, 1) << c.key;
        EXPECT_EQ(run.out, "") << c.key;
        // Ends at "(byte " because the position in the whole file is left unchecked; bucket and
        // offset already say which record is meant.
        const auto place = "bucket " + std::to_string(bucket) + ", offset " + std::to_string(sameBucket) + " (byte ";
        EXPECT_NE(run.err.find(table + ": error: " + place), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(std::string(c.says)), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("nothing is dumped"), std::string::npos) << run.err;
    }
}

TEST_F(Dump, RefusesDamagedTables) {
    const auto good = TableWriter().add("IDS_OK", "OK").bytes();
    // One copy will be a byte short, the other keeps its length and has one byte changed close to
    // the start of the data. So both a wrong size and wrong contents have to be refused.
    auto misplaced = good;
    misplaced[format::kDataStart + 2] = 'J';
    const auto table = dir.file("t.hsh");
    for (const auto& bytes : {Bytes(good.begin(), good.end() - 1), misplaced}) {
        writeFile(table, bytes);
        const auto run = hshtab({"dump", table});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(table + ": error: "), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace hshtab::testing
