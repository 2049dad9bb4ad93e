// Sources written from tables: they build the same table again, or the writer says which
// record no source can express.
#include <gtest/gtest.h>

#include <string>

#include "catalog/source_writer.h"
#include "builder/table_builder.h"
#include "format/table_view.h"
#include "support/table_writer.h"

namespace hshtab::catalog {

using builder::buildTable;
namespace {

using namespace std::string_literals;
using testing::Bytes;
using testing::TableWriter;

// EXPECT_TRUE does not end the function, so the view is tested again before it is dereferenced. A
// table that fails to open gives an empty result, and the test is already marked as failed.
WrittenSource written(const Bytes& table) {
    const auto view = format::TableView::open(table);
    EXPECT_TRUE(view);
    return view ? writeSource(*view) : WrittenSource{};
}

// CD is added first but written second, because the order follows the buckets and not the calls.
TEST(SourceWriter, WritesOneEntryALineBucketByBucket) {
    EXPECT_EQ(written(TableWriter().add("CD", "2").add("AB", "1").bytes()).text, "$$AB=1\n$$CD=2\n");
    // An empty table is no refusal, so empty text alone does not mean that writing failed.
    const auto empty = written(TableWriter().bytes());
    EXPECT_FALSE(empty.refusal);
    EXPECT_EQ(empty.text, "");
}

TEST(SourceWriter, SourceBuildsTheIdenticalTable) {
    // IDS_OK and KO_SDI have the same bytes in another order and share a bucket, and the second
    // IDS_OK must keep its place behind the first. The value "x$" needs a line break after it, or
    // its "$" would join the next marker.
    const auto table = TableWriter()
                           .add("$KEY", "starts with a dollar")
                           .add("K$", "x$")
                           .add("A\nB", "multi\nline\r\nvalue")
                           .add("IDS_OK", "=starts with equals")
                           .add("KO_SDI", "$")
                           .add("IDS_OK", "duplicate")
                           .add("EMPTY", "")
                           .add("LEAD", "\n\r\nleading breaks")
                           .add("SPACE", "trailing spaces  ")
                           .add("\t\t", "tabs")
                           .bytes();
    const auto source = written(table);
    // Stops here on a refusal, as there would be no complete source to build from.
    ASSERT_FALSE(source.refusal) << source.refusal->text;

    const testing::TempDir dir;
    testing::writeFile(dir.file("source.txt"), source.text);
    const auto result = buildTable(dir.file("source.txt").c_str(), dir.file("table.hsh").c_str());
    ASSERT_TRUE(result.status.isOk()) << result.status.message();
    // Comparing bytes also catches records that changed their order within a bucket, which lookups
    // by key could miss.
    EXPECT_EQ(testing::readFile(dir.file("table.hsh")), table);
}

struct RefusalCase {
    Bytes table;
    // -1 when the fault belongs to no bucket; the place must then start with a data offset.
    int bucket;
    // Empty skips the check of the key, which also holds for the record whose key really is empty.
    std::string key;
    std::string reason;  // a part of it
};

Bytes withTrailingByte() {
    auto bytes = TableWriter().add("IDS_OK", "OK").bytes();
    bytes.push_back(0);
    return bytes;
}

// Bucket 0 holds one byte; the offsets are then made to start after it.
Bytes withBytesBeforeTheFirstBucket() {
    auto bytes = TableWriter().addRaw(0, {0x55}).bytes();
    // Moves the start of bucket 0 from 0 to 1, so the byte 0x55 is left in front of it.
    format::store32(&bytes[format::kHeaderSize], 1);
    return bytes;
}

TEST(SourceWriter, RefusesWhatNoSourceExpresses) {
    const int ok = format::keyHash("IDS_OK");
    // Raw records reach states that add does not produce, such as "AB" in bucket 0, where its hash
    // does not lead. The lone byte 0x06 follows a good record, so one damaged record is enough to
    // refuse the whole table.
    const RefusalCase cases[] = {
        {TableWriter().add("IDS_OK", "a$$b").bytes(), ok, "IDS_OK", "\"$$\""},
        {TableWriter().add("IDS_OK", "line\n").bytes(), ok, "IDS_OK", "line break"},
        {TableWriter().add("IDS_OK", "line\r").bytes(), ok, "IDS_OK", "line break"},
        {TableWriter().add("IDS_OK", "a\0b"s).bytes(), ok, "IDS_OK", "NUL"},
        {TableWriter().add("A=B", "v").bytes(), format::keyHash("A=B"), "A=B", "\"=\""},
        {TableWriter().add("A$$B", "v").bytes(), format::keyHash("A$$B"), "A$$B", "\"$$\""},
        {TableWriter().addRaw(5, TableWriter::record("A\0B"s, "v")).bytes(), 5, "A\0B"s, "NUL"},
        {TableWriter().addRaw(0, TableWriter::record("AB", "v")).bytes(), 0, "AB", "bucket"},
        {TableWriter().add("A", "v").bytes(), format::keyHash("A"), "A", "shorter"},
        {TableWriter().add("", "v").bytes(), 0, "", "shorter"},
        {TableWriter().addRaw(0, TableWriter::record("A B", "v")).bytes(), 0, "A B", "space"},
        {TableWriter().add("IDS_OK", "OK").addRaw(ok, {0x06}).bytes(), ok, "", "damaged"},
        {withTrailingByte(), -1, "", "follow the last bucket"},
        {withBytesBeforeTheFirstBucket(), -1, "", "outside every bucket"},
    };
    for (const auto& c : cases) {
        const auto source = written(c.table);
        // Must be an ASSERT, as the next line dereferences the refusal.
        ASSERT_TRUE(source.refusal) << c.reason;
        const auto& refusal = *source.refusal;
        // The comma closes the number, so "bucket 5," does not match bucket 57.
        const std::string place = c.bucket < 0 ? "data offset " : "bucket " + std::to_string(c.bucket) + ",";
        // rfind with position 0 looks only at the start, so 0 means that the text begins with this
        // place.
        EXPECT_EQ(refusal.place.rfind(place, 0), 0u) << refusal.place;
        if (!c.key.empty()) {
            EXPECT_EQ(refusal.text.rfind("key " + base::quoted(c.key) + ": ", 0), 0u) << refusal.text;
        }
        EXPECT_NE(refusal.text.find(c.reason), std::string::npos) << refusal.text;
    }
}

TEST(SourceWriter, RefusalNamesTheRecordsOffset) {
    // Both keys fall into one bucket. The sound IDS_OK record fills its first 16 bytes, so the
    // refused one starts at offset 16.
    const auto table = TableWriter().add("IDS_OK", "fine").add("KO_SDI", "bad\n").bytes();
    const auto source = written(table);
    ASSERT_TRUE(source.refusal);
    EXPECT_NE(source.refusal->text.find("'KO_SDI'"), std::string::npos);
    EXPECT_EQ(source.refusal->place.rfind("bucket " + std::to_string(format::keyHash("KO_SDI")) + ", offset 16 (", 0), 0u)
        << source.refusal->place;
}

}  // namespace
}  // namespace hshtab::catalog
