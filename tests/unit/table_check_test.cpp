// The whole-table check: what it calls damage, and where it says the damage lies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/table_check.h"
#include "format/table_view.h"
#include "support/table_writer.h"

namespace hshtab::format {
namespace {

using testing::Bytes;
using testing::TableWriter;

Bytes sampleTable() {
    return TableWriter()
        .add("IDS_OK", "OK")
        .add("KO_SDI", "same bucket as IDS_OK")
        .add("IDS_CANCEL", "Cancel")
        .add("IDS_EMPTY", "")
        .bytes();
}

std::vector<const TableFinding*> damages(const TableCheck& check) {
    std::vector<const TableFinding*> found;
    for (const auto& f : check.findings)
        if (f.isDamage) found.push_back(&f);
    return found;
}

std::string describeAll(const TableCheck& check) {
    std::string text;
    for (const auto& f : check.findings)
        text += std::to_string(f.bucket) + "/" + std::to_string(f.offset) + ": " + f.message + "\n";
    return text;
}

TEST(TableCheck, SoundTablesHaveNoFindings) {
    for (const auto& table : {TableWriter().bytes(), sampleTable()}) {
        const auto check = checkTable(table);
        EXPECT_TRUE(check.findings.empty()) << describeAll(check);
        EXPECT_TRUE(check.isSound());
    }
    EXPECT_EQ(checkTable(sampleTable()).records, 4u);
}

TEST(TableCheck, DuplicateKeyIsAWarningNamingTheFirstRecord) {
    const auto table = TableWriter().add("IDS_OK", "first").add("KO_SDI", "x").add("IDS_OK", "second").bytes();
    const auto check = checkTable(table);
    ASSERT_EQ(check.findings.size(), 1u);
    const auto& f = check.findings[0];
    EXPECT_FALSE(f.isDamage);
    EXPECT_TRUE(check.isSound());
    EXPECT_EQ(f.bucket, keyHash("IDS_OK"));
    EXPECT_EQ(f.offset, TableWriter::record("IDS_OK", "first").size() + TableWriter::record("KO_SDI", "x").size());
    EXPECT_NE(f.message.find("'IDS_OK'"), std::string::npos);
    EXPECT_NE(f.message.find("at offset 0 comes first"), std::string::npos);
}

struct Damage {
    const char* name;
    Bytes table;
    int bucket;
    std::size_t fileOffset;
    const char* says;
};

Bytes with(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

Bytes withOffset(Bytes bytes, int entry, std::uint32_t value) {
    store32(&bytes.at(kHeaderSize + 4 * std::size_t(entry)), value);
    return bytes;
}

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
    const int frame = TableFinding::kFrame;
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
        const auto check = checkTable(c.table);
        const auto found = damages(check);
        EXPECT_FALSE(check.isSound()) << c.name;
        const bool named = std::any_of(found.begin(), found.end(), [&](const TableFinding* f) {
            return f->bucket == c.bucket && f->fileOffset == c.fileOffset &&
                   f->message.find(c.says) != std::string::npos;
        });
        EXPECT_TRUE(named) << c.name << ":\n" << describeAll(check);
    }
}

TEST(TableCheck, CutNamesTheBucketAndRecordItFallsIn) {
    const auto good = sampleTable();
    const int ok = keyHash("IDS_OK");
    const std::size_t okStart = kDataStart + TableView::open(good)->bucketOffset(ok);
    const std::size_t secondRecord = okStart + TableWriter::record("IDS_OK", "OK").size();
    const auto check = checkTable(Bytes(good.begin(), good.begin() + std::ptrdiff_t(secondRecord + 3)));
    const auto found = damages(check);
    ASSERT_EQ(found.size(), 2u) << describeAll(check);
    EXPECT_EQ(found[1]->bucket, ok);
    EXPECT_EQ(found[1]->offset, secondRecord - okStart);
    EXPECT_NE(found[1]->message.find("ends inside this record"), std::string::npos);
}

// Byte positions of the sample table that hold value text; a changed value byte reads as
// another value and no check can tell.
std::vector<bool> valueTextBytes(const Bytes& table) {
    std::vector<bool> isValue(table.size(), false);
    const auto view = TableView::open(table);
    for (int b = 0; b < kBucketCount; ++b) {
        RecordWalker walker(view->bucket(b));
        while (const auto record = walker.next()) {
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
        EXPECT_FALSE(checkTable(cut).isSound()) << "cut to " << size;
    }
    const auto isValue = valueTextBytes(good);
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (std::uint8_t mask : {0x01, 0x20, 0x80, 0xFF}) {
            auto bad = good;
            bad[i] ^= mask;
            const auto check = checkTable(bad);  // must stay within the bytes (the sanitizers watch)
            if (!isValue[i]) {
                EXPECT_FALSE(check.isSound()) << "byte " << i << " ^ " << int(mask);
            }
        }
    }
}

TEST(Quoted, ShowsControlAndHighBytesAsEscapes) {
    EXPECT_EQ(quoted("IDS_OK"), "'IDS_OK'");
    EXPECT_EQ(quoted(std::string_view("a\tb\r\n\\\0\xe9", 8)), "'a\\tb\\r\\n\\\\\\x00\\xe9'");
    EXPECT_EQ(quoted("abcdef", 3), "'abc...'");
}

}  // namespace
}  // namespace hshtab::format
