// `hshtab check` and `hshtab stats` on tables: what a person is told about damage.
#include <gtest/gtest.h>

#include <algorithm>

#include "format/table_format.h"
#include "support/table_writer.h"
#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

// Each test builds sound table bytes with TableWriter, damages them in one chosen place if it
// needs to, and runs check or stats on the file. Expected positions are computed from the record
// sizes and the layout, so the messages are held to the exact place of the damage. check describes
// the faults it finds, while stats refuses a damaged table and prints no figures.
class CheckTable : public ::testing::Test {
protected:
    Bytes sample() const {
        return TableWriter().add("IDS_OK", "OK").add("KO_SDI", "same bucket").add("IDS_CANCEL", "Cancel").bytes();
    }
    std::string write(const std::string& name, const Bytes& bytes) const {
        writeFile(dir.file(name), bytes);
        return dir.file(name);
    }
    TempDir dir;
};

TEST_F(CheckTable, ASoundTableExitsWith0) {
    const auto path = write("good.hsh", sample());
    const auto run = hshtab({"check", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, path + ": sound table: 3 records in " + std::to_string(sample().size()) + " bytes\n");
}

TEST_F(CheckTable, ATruncatedTableNamesTheBucketAndOffsetOfTheCut) {
    const auto first = TableWriter::record("IDS_OK", "OK");
    const auto good = TableWriter().add("IDS_OK", "OK").add("KO_SDI", "same bucket").bytes();
    // KO_SDI shares the bucket of IDS_OK and is the last record, so losing 4 bytes cuts into it
    // and leaves the first record whole.
    const auto path = write("cut.hsh", Bytes(good.begin(), good.end() - 4));
    const auto run = hshtab({"check", path});
    EXPECT_EQ(run.status, 1);
    // The cut record starts right behind the first one. The message gives that offset within the
    // bucket and again as a byte of the file, where the records begin at 976.
    const auto place = "bucket " + std::to_string(referenceKeyHash("IDS_OK")) + ", offset " +
                       std::to_string(first.size()) + " (byte " + std::to_string(976 + first.size()) + ")";
    EXPECT_NE(run.err.find(path + ": error: " + place + ": the file ends inside this record"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("the file is cut short"), std::string::npos) << run.err;
    // One cut counts twice: once for the record it runs through and once for the file as a whole.
    EXPECT_EQ(run.out, path + ": damaged table: 2 faults\n");
}

TEST_F(CheckTable, AFlippedOffsetNamesTheBucketAndTheOffsetEntry) {
    auto bytes = sample();
    // Offsets are 4 bytes with the lowest first, so bit 0 of byte 2 is worth 65536. The bit is
    // clear beforehand, as the whole sample is far smaller.
    bytes[format::kHeaderSize + 4 * 150 + 2] ^= 0x01;  // entry 150 grows by 65536
    const auto run = hshtab({"check", write("flipped.hsh", bytes)});
    EXPECT_EQ(run.status, 1);
    // Entry 150, at byte 40 + 4 * 150 = 640, is both the end of bucket 149 and the start of bucket
    // 150. One flipped bit therefore gives two messages; the second names entry 151 at byte 644,
    // which now lies before the start.
    EXPECT_NE(run.err.find("error: byte 640: bucket 149 runs to data offset 65"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("error: byte 644: bucket 150 ends at data offset"), std::string::npos) << run.err;
}

TEST_F(CheckTable, TellsTablesFromSourcesByNameOrSignature) {
    // Damaged beyond its header, under a name that does not say table: still checked as one.
    auto bytes = sample();
    // The first record's key begins 2 bytes into the data, so this turns IDS_OK into JDS_OK, which
    // no longer fits the bucket it lies in.
    bytes[format::kDataStart + 2] = 'J';
    const auto run = hshtab({"check", write("strings.bin", bytes)});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("key 'JDS_OK' belongs in bucket"), std::string::npos) << run.err;
    // Empty, or with a foreign header, under a table's name.
    const auto empty = hshtab({"check", write("empty.hsh", {})});
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("shorter than the 40-byte header"), std::string::npos) << empty.err;
    // The capitals show that the case of the extension does not matter. 1200 bytes are enough to
    // get past the complaint about length and reach the one about the header.
    const auto foreign = hshtab({"check", write("foreign.HSH", toBytes(std::string(1200, 'x')))});
    EXPECT_EQ(foreign.status, 1);
    EXPECT_NE(foreign.err.find("error: byte 0: not the standard table header"), std::string::npos) << foreign.err;
}

TEST_F(CheckTable, AMissingFileExitsWith1) {
    const auto run = hshtab({"check", dir.file("none.hsh")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("none.hsh: error: cannot open"), std::string::npos) << run.err;
}

TEST_F(CheckTable, StatsShowBucketLengths) {
    // Three records share one bucket and IDS_CANCEL has its own, so 231 of 233 are empty. Finding
    // each record where it stands takes 1, 2, 3 and 1 comparisons, and 7 / 4 = 1.75.
    auto writer = TableWriter().add("IDS_OK", "OK").add("KO_SDI", "x").add("IDS_OK", "dup").add("IDS_CANCEL", "");
    const auto run = hshtab({"stats", write("t.hsh", writer.bytes())});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string expected[] = {
        "records:     4 (keys 28 bytes, values 6 bytes)\n",
        "duplicates:  1 ",
        "buckets:     233, 231 of them empty\n",
        "shortest:    0 records (bucket 0)\n",
        "longest:     3 records (bucket " + std::to_string(referenceKeyHash("IDS_OK")) + ")\n",
        "lookup cost: 1.75 records compared",
        "                 0        231 #####",
        "                 3          1 #\n",
    };
    // Lines are searched for one by one, so their order is not tested. Those without a line end
    // match only the beginning, which leaves the length of a long bar open.
    for (const auto& line : expected) EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

TEST_F(CheckTable, StatsGroupLongBucketsIntoRanges) {
    TableWriter writer;
    std::string key = "ABCDE";  // permutations share a bucket
    // All 20 keys go to one bucket, which leaves 232 empty. The average is (1 + 2 + ... + 20) / 20
    // = 10.50 comparisons.
    for (int i = 0; i < 20 && std::next_permutation(key.begin(), key.end()); ++i) writer.add(key, "v");
    const auto run = hshtab({"stats", write("t.hsh", writer.bytes())});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\n                 0        232 #####"), std::string::npos) << run.out;
    // Lengths up to 20 are shown in steps of two. A range without buckets still gets its line,
    // with no bar.
    EXPECT_NE(run.out.find("\n               1-2          0 \n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n             19-20          1 #\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("lookup cost: 10.50 records"), std::string::npos) << run.out;
}

TEST_F(CheckTable, StatsRefuseADamagedTable) {
    const auto good = sample();
    // A single lost byte is enough for the refusal.
    const auto run = hshtab({"stats", write("cut.hsh", Bytes(good.begin(), good.end() - 1))});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("not a usable table"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace hshtab::testing
