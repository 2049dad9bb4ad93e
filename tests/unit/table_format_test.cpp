// The key hash and the table header.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "format/table_format.h"
#include "support/table_writer.h"

namespace hshtab::format {
namespace {

// Checks keyHash and hashKey against known buckets and against a separate reference in the test
// support, then checks the fixed table header byte by byte. A key with a space or a byte of 0x80
// or above has no bucket and gives -1, but hashKey still measures its length.
struct HashCase {
    const char* key;
    int bucket;
};

TEST(KeyHash, KnownKeys) {
    // The known buckets fit a sum of each byte less 30, taken modulo 233: "abc" gives 67 + 68 + 69
    // = 204, and "ZZZZZ" gives 300 - 233 = 67. A negative sum wraps to 32 bits first, so -42 gives
    // 199.
    const HashCase cases[] = {
        {"abc", 204},  {"OK", 94},  {"ZZZZZ", 67}, {"IDS_TITLE", 202},
        {"LS_USPRIMARYLANGUAGE", 18},
        {"\t\t", 199},  // sum -42: the unsigned remainder, not 191 and not -42
        {"", 0},       {"a b", -1}, {" ", -1},     {"ab\x80", -1}, {"\xff", -1}, {"key\xc3\xa9", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(keyHash(c.key), c.bucket) << '"' << c.key << '"';
}

TEST(KeyHash, MatchesTheReferenceOnEveryByteAndLongKeys) {
    // Byte 0 is left out because it would end the key.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string key(3, char(byte));
        EXPECT_EQ(keyHash(key.c_str()), testing::referenceKeyHash(key)) << byte;
    }
    const std::string negative(100000, '\x01');  // sum far below zero
    EXPECT_EQ(keyHash(negative.c_str()), testing::referenceKeyHash(negative));
}

// The hash reads keys a word at a time: every length, and an unhashable byte at every place,
// must give the reference result.
TEST(KeyHash, MatchesTheReferenceAtEveryLengthAndPlace) {
    // The fixed seed gives the same keys on every run, so a failure can be repeated.
    std::mt19937 random(7);
    auto hashableByte = [&] {
        const char c = char(1 + random() % 126);
        return c == ' ' ? '~' : c;
    };
    for (std::size_t length = 0; length <= 80; ++length) {
        for (int sample = 0; sample < 20; ++sample) {
            std::string key(length, '\0');
            for (char& c : key) c = hashableByte();
            EXPECT_EQ(keyHash(key.c_str()), testing::referenceKeyHash(key)) << key;
            EXPECT_EQ(hashKey(key.c_str()).length, length);
        }
        std::string key(length, 'K');
        for (std::size_t at = 0; at < length; ++at) {
            // One bad byte must spoil the whole key, wherever it falls within a word.
            for (char bad : {' ', '\x80', '\xff'}) {
                std::string damaged = key;
                damaged[at] = bad;
                EXPECT_EQ(keyHash(damaged.c_str()), -1) << length << " " << at;
            }
        }
    }
}

TEST(KeyHash, MeasuresTheKeyEvenWhenItCannotBeHashed) {
    EXPECT_EQ(hashKey("IDS_OK").length, 6u);
    EXPECT_EQ(hashKey("a b c").length, 5u);
    EXPECT_EQ(hashKey("a b c").bucket, -1);
}

TEST(TableHeader, EncodesTheStandardBytes) {
    const auto bytes = TableHeader::standard().encode();
    const auto expected = testing::TableWriter::header();
    EXPECT_EQ(testing::Bytes(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(sizeof TableHeader::kTitle, 32u);
}

TEST(TableHeader, AnyDifferentByteMakesAForeignHeader) {
    const auto good = testing::TableWriter::header();
    ASSERT_TRUE(hasTableHeader(good));
    for (std::size_t i = 0; i < good.size(); ++i) {
        auto bad = good;
        bad[i] ^= (i == 35) ? 0x20 : 0x01;  // byte 35 becomes a space in place of the NUL
        EXPECT_FALSE(hasTableHeader(bad)) << "byte " << i;
    }
    // A header that lacks only its last byte must be refused as well.
    EXPECT_FALSE(hasTableHeader(testing::Bytes(good.begin(), good.end() - 1)));
}

}  // namespace
}  // namespace hshtab::format
