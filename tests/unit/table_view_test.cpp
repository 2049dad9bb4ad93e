// Reading tables in place, well-formed and damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "format/table_view.h"
#include "support/table_writer.h"

namespace hshtab::format {
namespace {

using testing::Bytes;
using testing::TableWriter;

// Takes the lookup's usual path: hashKey gives length and bucket in one pass, and find needs both
// to match the key it is given.
const char* findIn(const TableView& view, const char* key) {
    const auto hashed = hashKey(key);
    return view.find(key, hashed.length, hashed.bucket);
}

// KO_SDI follows IDS_OK in the same bucket, so finding it means walking past a record of equal
// length.
Bytes sampleTable() {
    return TableWriter()
        .add("IDS_OK", "OK")
        .add("IDS_CANCEL", "Cancel")
        .add("KO_SDI", "collides with IDS_OK")  // same letters, same bucket
        .add("IDS_EMPTY", "")
        .bytes();
}

TEST(TableView, OpensAnEmptyTable) {
    const auto bytes = TableWriter().bytes();
    // An empty table is the header and the bucket offsets with no data behind them, so it is also
    // the shortest input that open accepts.
    ASSERT_EQ(bytes.size(), kDataStart);
    const auto view = TableView::open(bytes);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->dataSize(), 0u);
    EXPECT_EQ(findIn(*view, "IDS_OK"), nullptr);
}

TEST(TableView, FindsValuesInPlaceByExactLength) {
    // Kept in a named variable because the view reads these bytes in place; they must live as long
    // as the view and the pointers it returns.
    const auto bytes = sampleTable();
    const auto view = TableView::open(bytes);
    ASSERT_TRUE(view);
    const char* ok = findIn(*view, "IDS_OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_STREQ(ok, "OK");
    // The address must lie inside the table's own bytes, which shows that the value was not
    // copied.
    EXPECT_GE(reinterpret_cast<const std::uint8_t*>(ok), bytes.data());
    EXPECT_LT(reinterpret_cast<const std::uint8_t*>(ok), bytes.data() + bytes.size());
    EXPECT_STREQ(findIn(*view, "KO_SDI"), "collides with IDS_OK");
    // An empty value is found as "", which is different from nullptr for a key that is not there.
    EXPECT_STREQ(findIn(*view, "IDS_EMPTY"), "");
    EXPECT_EQ(findIn(*view, "IDS_O"), nullptr);
    EXPECT_EQ(findIn(*view, "IDS_OKK"), nullptr);
    EXPECT_EQ(findIn(*view, "ids_ok"), nullptr);
}

TEST(TableView, FirstOfDuplicateKeysWins) {
    const auto bytes = TableWriter().add("IDS_A", "first").add("IDS_A", "second").bytes();
    const auto view = TableView::open(bytes);
    ASSERT_TRUE(view);
    EXPECT_STREQ(findIn(*view, "IDS_A"), "first");
}

TEST(TableView, RejectsBrokenFrames) {
    const auto good = sampleTable();
    // Each damage below is made on its own copy of the good table, so only one thing is wrong at a
    // time and the fault named must be that one.
    FrameFault fault{};
    EXPECT_FALSE(TableView::open(Bytes(good.begin(), good.begin() + kDataStart - 1), &fault));
    EXPECT_EQ(fault, FrameFault::tooShort);

    auto foreign = good;
    foreign[0] = 'M';
    EXPECT_FALSE(TableView::open(foreign, &fault));
    EXPECT_EQ(fault, FrameFault::foreignHeader);

    auto decreasing = good;
    // Offsets are four bytes each, so this overwrites number 100 with 65535. That is far beyond
    // the small data area, so the offset after it is lower. The last offset is untouched and still
    // fits.
    store32(&decreasing[kHeaderSize + 4 * 100], 0xFFFF);
    EXPECT_FALSE(TableView::open(decreasing, &fault));
    EXPECT_EQ(fault, FrameFault::offsetsDecrease);

    // With one byte gone the last offset points past the end. The opposite case, extra bytes after
    // the data, is accepted.
    EXPECT_FALSE(TableView::open(Bytes(good.begin(), good.end() - 1), &fault));
    EXPECT_EQ(fault, FrameFault::offsetsPastEnd);
}

TEST(TableView, AcceptsBytesBeyondTheDataArea) {
    auto longer = sampleTable();
    longer.push_back(0x55);
    const auto view = TableView::open(longer);
    ASSERT_TRUE(view);
    EXPECT_STREQ(findIn(*view, "IDS_CANCEL"), "Cancel");
}

// A damaged record must end the search without a read outside the bucket.
TEST(TableView, DamagedRecordsEndTheSearch) {
    // The damage goes into the bucket that a lookup of IDS_OK searches, or the lookup would never
    // meet it.
    const int bucket = keyHash("IDS_OK");
    auto oversizedKey = TableWriter::record("IDS_OK", "OK");
    store16(oversizedKey.data(), 0xFFFF);
    auto oversizedValue = TableWriter::record("IDS_OK", "OK");
    // The 6 is the length of "IDS_OK"; the place of the value length depends on the key before it.
    store16(oversizedValue.data() + valueLengthOffset(6), 0xFFFF);
    auto missingNul = TableWriter::record("IDS_OK", "OK");
    // Lengths and key are all right here, but the value has no terminator, so returning it would
    // let the caller read on past the record.
    missingNul.back() = 'X';
    // The first two cases end inside the length field and inside the key: a length of 6 with a
    // single key byte behind it.
    const Bytes cases[] = {Bytes{0x06}, Bytes{0x06, 0x00, 'I'}, oversizedKey, oversizedValue,
                           missingNul};
    for (const auto& damage : cases) {
        const auto bytes = TableWriter().addRaw(bucket, damage).bytes();
        const auto view = TableView::open(bytes);
        // The frame is still valid, so open succeeds; damage inside a bucket shows only when the
        // bucket is searched.
        ASSERT_TRUE(view);
        EXPECT_EQ(findIn(*view, "IDS_OK"), nullptr);
    }
}

// The lookup's contract written plainly: records in order, each length checked against the
// bucket before it is used, the first record of the same length and bytes wins, a damaged
// record ends the search.
const char* plainFind(std::span<const std::uint8_t> bucket, const std::string& key) {
    // at never exceeds the bucket size, because a record's size is checked against the room before
    // it is added. The subtractions below therefore cannot wrap.
    std::size_t at = 0;
    while (bucket.size() - at >= kRecordOverhead) {
        const std::size_t room = bucket.size() - at;
        const std::size_t keyLength = bucket[at] | bucket[at + 1] << 8;
        // Must come before the next line, which reads the value length at keyLength + 3 and + 4.
        if (room < keyLength + 6) return nullptr;
        // Six bytes surround key and value: two for the key length, one after the key, two for the
        // value length and the final NUL. IDS_OK with the value OK takes 6 + 6 + 2 = 14.
        const std::size_t size = keyLength + 6 + (bucket[at + keyLength + 3] | bucket[at + keyLength + 4] << 8);
        if (room < size) return nullptr;
        // A match without its final NUL ends the search with nullptr and does not fall through to
        // a later duplicate. A record that does not match is passed over without a look at its
        // last byte.
        if (keyLength == key.size() && std::memcmp(&bucket[at + 2], key.data(), keyLength) == 0)
            return bucket[at + size - 1] == 0 ? reinterpret_cast<const char*>(&bucket[at + keyLength + 5]) : nullptr;
        at += size;
    }
    return nullptr;
}

// The search compares lengths and bytes word by word, by key length: keys of every length
// class in one bucket, asked for as stored and with one byte changed, one byte shorter or
// longer, must give what the plain walk gives, on every cut and every flipped byte.
TEST(TableView, AgreesWithAPlainWalkOnEveryCutAndFlippedByte) {
    Bytes bucket;
    std::vector<std::string> asked;
    for (std::size_t length : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 40}) {
        std::string key;
        // Makes capital letters that vary with position and length; length 3 gives "DKR".
        for (std::size_t i = 0; i < length; ++i) key += char('A' + (i * 7 + length) % 26);
        std::string value(1, 'v');
        value += std::to_string(length);
        const Bytes record = TableWriter::record(key, value);
        bucket.insert(bucket.end(), record.begin(), record.end());
        asked.push_back(key);
        // First, middle and last byte, so a comparison that skips part of the key is caught. For
        // the shortest keys these positions coincide, which only repeats a question.
        for (std::size_t at : {std::size_t(0), length / 2, length - 1}) {
            std::string changed = key;
            changed[at] = char(changed[at] + 1);
            asked.push_back(changed);
        }
        asked.push_back(key.substr(0, length - 1));
        asked.push_back(key + "Q");
    }
    // asked[0] is the one-letter key whose value is "v1". In the intact bucket that record must
    // win; once its key byte is flipped, the walk goes on and this later one is found.
    const Bytes duplicate = TableWriter::record(asked[0], "later");
    bucket.insert(bucket.end(), duplicate.begin(), duplicate.end());

    // Everything is put into bucket 0 and asked for there, whatever the keys hash to, because find
    // takes the bucket from its caller.
    auto compare = [&](const Bytes& bucketBytes) {
        const Bytes table = TableWriter().addRaw(0, bucketBytes).bytes();
        const Bytes exact(table);  // a heap copy of exactly this size, for the sanitizers
        const auto view = TableView::open(exact);
        ASSERT_TRUE(view);
        for (const auto& key : asked) {
            // Shortening the one-letter key left an empty string, which is not asked for.
            if (key.empty()) continue;
            const char* expected = plainFind(view->bucket(0), key);
            // Compares addresses, not texts: both searches run over the same bytes, so they must
            // stop at the same record.
            ASSERT_EQ(view->find(key.c_str(), key.size(), 0), expected) << key;
        }
    };
    // Runs from an empty bucket up to and including the whole one.
    for (std::size_t size = 0; size <= bucket.size(); ++size)
        compare(Bytes(bucket.begin(), bucket.begin() + std::ptrdiff_t(size)));
    for (std::size_t i = 0; i < bucket.size(); ++i) {
        // Small and large changes: a key length of 1 becomes 0, 129 or 254, so some records shift
        // the walk and others overrun the bucket.
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            auto damaged = bucket;
            damaged[i] ^= mask;
            compare(damaged);
        }
    }
}

TEST(RecordWalker, WalksABucketAndNamesTheDamage) {
    const int bucket = keyHash("IDS_OK");
    auto cut = TableWriter::record("IDS_LAST", "text");
    // Removes the final NUL, so the lengths are readable but claim one byte more than the bucket
    // has.
    cut.pop_back();
    const auto bytes =
        TableWriter().add("IDS_OK", "OK").add("KO_SDI", "second").addRaw(bucket, cut).bytes();
    const auto view = TableView::open(bytes);
    ASSERT_TRUE(view);
    RecordWalker walker(view->bucket(bucket));
    auto first = walker.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->key, "IDS_OK");
    EXPECT_EQ(first->value, "OK");
    EXPECT_EQ(first->offset, 0u);
    auto second = walker.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->value, "second");
    // The walker returns nothing both at a normal end and at damage, so the fault has to be asked
    // for afterwards to tell them apart.
    EXPECT_FALSE(walker.next());
    EXPECT_EQ(walker.fault(), RecordFault::truncatedValue);
}

}  // namespace
}  // namespace hshtab::format
