// The whole-table check: what it calls damage, and where it says the damage lies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/table_check.h"
#include "format/table_view.h"
#include "support/table_writer.h"

namespace hshtab::catalog {

using namespace format;
namespace {

using testing::Bytes;
using testing::TableWriter;

// Builds small string tables in memory, damages copies of them and checks what checkTable reports.
// TableWriter makes the good bytes, the helpers with, withOffset and oneRecord make the damaged
// ones, and checked runs the check and keeps its result beside the findings. Expected places are
// worked out from record sizes and from TableView::open on the undamaged table, because a damaged
// one may not open. An error makes a table unsound, while a repeated key is only a warning. The
// last test covers base::quoted, which turns control and high bytes into escapes.
Bytes sampleTable() {
    return TableWriter()
        .add("IDS_OK", "OK")
        .add("KO_SDI", "same bucket as IDS_OK")
        .add("IDS_CANCEL", "Cancel")
        .add("IDS_EMPTY", "")
        .bytes();
}

// A check with the findings it reported.
struct Checked {
    TableCheck check;
    base::FindingList list;

    bool isSound() const { return check.isSound(); }
    const std::vector<base::Finding>& findings() const { return list.findings(); }
    // Only errors count as damage, so warnings are left out. The pointers lead into list, so this
    // object must outlive them.
    std::vector<const base::Finding*> damages() const {
        std::vector<const base::Finding*> found;
        for (const auto& f : list.findings())
            if (f.severity == base::Severity::error) found.push_back(&f);
        return found;
    }
    std::string describeAll() const {
        std::string text;
        for (const auto& f : list.findings()) text += base::format(f) + "\n";
        return text;
    }
};

Checked checked(const Bytes& table) {
    Checked result;
    result.check = checkTable(table, result.list, "t.hsh");
    return result;
}

// keyHash also gives -1, for a key it cannot hash. Cases with such a key therefore name bucket 5
// by hand; passing the hash would make isAt look for a place in the frame.
constexpr int kFrame = -1;

// The place a finding names: "byte N" in the frame, "bucket B, offset O (byte N)" in a bucket.
bool isAt(const base::Finding& f, int bucket, std::size_t fileOffset) {
    if (bucket == kFrame) return f.place == "byte " + std::to_string(fileOffset);
    const std::string head = "bucket " + std::to_string(bucket) + ", offset ";
    const std::string tail = " (byte " + std::to_string(fileOffset) + ")";
    // The size test comes first so that the subtraction cannot wrap below zero. The offset between
    // head and tail is not compared; the file byte in the tail already fixes the place.
    return f.place.rfind(head, 0) == 0 && f.place.size() > tail.size() &&
           f.place.compare(f.place.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(TableCheck, SoundTablesHaveNoFindings) {
    for (const auto& table : {TableWriter().bytes(), sampleTable()}) {
        const auto check = checked(table);
        EXPECT_TRUE(check.findings().empty()) << check.describeAll();
        EXPECT_TRUE(check.isSound());
    }
    // Four records means that the empty value and the second record of a shared bucket are both
    // counted.
    EXPECT_EQ(checked(sampleTable()).check.records, 4u);
}

TEST(TableCheck, DuplicateKeyIsAWarningNamingTheFirstRecord) {
    const auto table = TableWriter().add("IDS_OK", "first").add("KO_SDI", "x").add("IDS_OK", "second").bytes();
    const auto check = checked(table);
    ASSERT_EQ(check.findings().size(), 1u);
    const auto& f = check.findings()[0];
    EXPECT_EQ(f.severity, base::Severity::warning);
    EXPECT_EQ(f.code, "duplicate-key");
    EXPECT_TRUE(check.isSound());
    // A record takes 6 bytes besides its key and value, so the repeated key starts at (6 + 6 + 5)
    // + (6 + 6 + 1) = 30 in its bucket. KO_SDI stands between the two to show that the first
    // record is found even when it is not the neighbour.
    const auto offset = TableWriter::record("IDS_OK", "first").size() + TableWriter::record("KO_SDI", "x").size();
    const auto start = kDataStart + TableView::open(table)->bucketOffset(keyHash("IDS_OK"));
    EXPECT_EQ(f.place, bucketPlace(keyHash("IDS_OK"), offset, start + offset));
    EXPECT_NE(f.text.find("'IDS_OK'"), std::string::npos);
    EXPECT_NE(f.text.find("at offset 0 comes first"), std::string::npos);
}

struct Damage {
    const char* name;
    Bytes table;
    int bucket;
    std::size_t fileOffset;
    const char* says;
};

// The table is taken by value, so the caller's good table stays whole for the next case.
Bytes with(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// Entry n is the start of bucket n and also the end of bucket n - 1. That is why changing entry
// 100 is reported against bucket 99.
Bytes withOffset(Bytes bytes, int entry, std::uint32_t value) {
    store32(&bytes.at(kHeaderSize + 4 * std::size_t(entry)), value);
    return bytes;
}

// The record is the only one in the table, so its bucket starts at data offset 0 and the record
// lies at kDataStart. addRaw takes the bucket as given, which lets a key stand where its hash
// would not put it.
Bytes oneRecord(std::string_view key, std::string_view value, int bucket) {
    return TableWriter().addRaw(bucket, TableWriter::record(key, value)).bytes();
}

TEST(TableCheck, NamesEachKindOfDamageAndItsPlace) {
    const auto good = sampleTable();
    const int ok = keyHash("IDS_OK");
    const std::size_t okStart = kDataStart + TableView::open(good)->bucketOffset(ok);
    const std::size_t secondRecord = okStart + TableWriter::record("IDS_OK", "OK").size();
    const Bytes cut(good.begin(), good.end() - 5);
    Bytes longer = good;
    longer.push_back('x');
    const int frame = kFrame;
    // Each row damages one thing, so a key that can be hashed sits in its right bucket unless the
    // bucket itself is the fault. Changing IDS_OK to JDS_OK raises the letter sum by one and moves
    // the key from bucket 60 to 61. Texts with an inner NUL need string_view with a length, or
    // they would end there; keyHash stops at that NUL too, hence keyHash("AB"). Entry 231 is
    // lowered to 1 although all records lie in earlier buckets, so bucket 230 would end before it
    // starts.
    const Damage cases[] = {
        {"ForeignHeader", with(good, 7, 'X'), frame, 7, "byte 7 is 0x58, every table has 0x69"},
        {"ShorterThanTheHeader", Bytes(good.begin(), good.begin() + 30), frame, 30, "shorter than the 40-byte header"},
        {"CutInTheOffsetTable", Bytes(good.begin(), good.begin() + 500), frame, 500, "inside the offset table"},
        {"FirstBucketNotAtZero", withOffset(good, 0, 1), frame, kHeaderSize, "bucket 0 starts at data offset 1"},
        {"FlippedOffsetHigh", withOffset(good, 100, 0x10000), frame, kHeaderSize + 400, "bucket 99 runs to data offset 65536"},
        {"FlippedOffsetLow", withOffset(good, 231, 1), frame, kHeaderSize + 4 * 231, "bucket 230 ends at data offset 1"},
        {"CutShort", cut, frame, cut.size(), "the file is cut short"},
        {"BytesBehindTheData", longer, frame, good.size(), "1 bytes after the end of the data area"},
        {"KeyInTheWrongBucket", with(good, okStart + 2, 'J'), ok, okStart, "key 'JDS_OK' belongs in bucket 61"},
        {"KeyOfOneByte", oneRecord("A", "x", keyHash("A")), keyHash("A"), kDataStart, "shorter than 2 bytes"},
        {"KeyWithSpace", oneRecord("A B", "x", 5), 5, kDataStart, "holds a space"},
        {"KeyWithEquals", oneRecord("A=B", "x", keyHash("A=B")), keyHash("A=B"), kDataStart, "holds \"=\""},
        {"KeyWithHighByte", oneRecord("A\xe9", "x", 5), 5, kDataStart, "holds a byte of 0x80 or above"},
        {"KeyWithNul", oneRecord(std::string_view("AB\0C", 4), "x", keyHash("AB")), keyHash("AB"), kDataStart,
         "holds a NUL byte at position 2"},
        {"ValueWithNul", oneRecord("AB", std::string_view("x\0y", 3), keyHash("AB")), keyHash("AB"), kDataStart,
         "holds a NUL byte at position 1"},
        {"ValueWithoutNul", with(good, secondRecord - 1, 'x'), ok, okStart, "value not followed by NUL"},
    };
    for (const auto& c : cases) {
        const auto check = checked(c.table);
        const auto found = check.damages();
        EXPECT_FALSE(check.isSound()) << c.name;
        EXPECT_EQ(check.check.damages, found.size()) << c.name;
        // One matching finding is enough, because a single fault may lead to others. Place and
        // text must match in the same finding.
        const bool named = std::any_of(found.begin(), found.end(), [&](const base::Finding* f) {
            return isAt(*f, c.bucket, c.fileOffset) && f->text.find(c.says) != std::string::npos;
        });
        EXPECT_TRUE(named) << c.name << ":\n" << check.describeAll();
    }
}

TEST(TableCheck, CutNamesTheBucketAndRecordItFallsIn) {
    const auto good = sampleTable();
    const int ok = keyHash("IDS_OK");
    const std::size_t okStart = kDataStart + TableView::open(good)->bucketOffset(ok);
    const std::size_t secondRecord = okStart + TableWriter::record("IDS_OK", "OK").size();
    // Three bytes of the second record remain: its two length bytes and the first byte of the key.
    // The record starts 6 + 6 + 2 = 14 bytes into the bucket.
    const auto check = checked(Bytes(good.begin(), good.begin() + std::ptrdiff_t(secondRecord + 3)));
    const auto found = check.damages();
    ASSERT_EQ(found.size(), 2u) << check.describeAll();
    EXPECT_EQ(found[1]->place, bucketPlace(ok, secondRecord - okStart, secondRecord));
    EXPECT_NE(found[1]->text.find("ends inside this record"), std::string::npos);
}

// Byte positions of the sample table that hold value text; a changed value byte reads as
// another value and no check can tell.
std::vector<bool> valueTextBytes(const Bytes& table) {
    std::vector<bool> isValue(table.size(), false);
    const auto view = TableView::open(table);
    for (int b = 0; b < kBucketCount; ++b) {
        RecordWalker walker(view->bucket(b));
        while (const auto record = walker.next()) {
            // The walker's views point into the table itself, so the distance from its first byte
            // is the file position.
            const auto at = std::size_t(reinterpret_cast<const std::uint8_t*>(record->value.data()) - table.data());
            for (std::size_t i = 0; i < record->value.size(); ++i) isValue[at + i] = true;
        }
    }
    return isValue;
}

TEST(TableCheck, FindsEveryTruncationAndEveryFlipOutsideValueText) {
    const auto good = sampleTable();
    for (std::size_t size = 0; size < good.size(); ++size) {
        const Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(size));
        EXPECT_FALSE(checked(cut).isSound()) << "cut to " << size;
    }
    const auto isValue = valueTextBytes(good);
    for (std::size_t i = 0; i < good.size(); ++i) {
        // The masks change the lowest bit, the letter case, the high bit and the whole byte.
        for (std::uint8_t mask : {0x01, 0x20, 0x80, 0xFF}) {
            auto bad = good;
            bad[i] ^= mask;
            const auto check = checked(bad);  // must stay within the bytes (the sanitizers watch)
            // For value bytes neither result is demanded. Most changes only give another text, but
            // a space ^ 0x20 becomes a NUL, which is damage.
            if (!isValue[i]) {
                EXPECT_FALSE(check.isSound()) << "byte " << i << " ^ " << int(mask);
            }
        }
    }
}

TEST(Quoted, ShowsControlAndHighBytesAsEscapes) {
    EXPECT_EQ(base::quoted("IDS_OK"), "'IDS_OK'");
    // The length of 8 is needed because the text holds a NUL, which would otherwise end it before
    // the last byte.
    EXPECT_EQ(base::quoted(std::string_view("a\tb\r\n\\\0\xe9", 8)), "'a\\tb\\r\\n\\\\\\x00\\xe9'");
    EXPECT_EQ(base::quoted("abcdef", 3), "'abc...'");
}

}  // namespace
}  // namespace hshtab::catalog
