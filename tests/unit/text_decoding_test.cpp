// UTF-8 and UTF-16 decoding at the surrogates, where a decoder that only checks lengths and
// lead bytes lets through what no UTF-8 or UTF-16 reader accepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_decoding.h"

namespace hshtab::testing {
namespace {

TEST(TextDecoding, SurrogatesAreNoUtf8) {
    struct Case {
        const char* bytes;
        std::size_t length;  // of the sequence, 0 where it is none
    };
    const Case cases[] = {
        {"\xED\x9F\xBF", 3},  // U+D7FF, the last before the surrogates
        {"\xED\xA0\x80", 0},  // U+D800, the first high surrogate
        {"\xED\xAF\xBF", 0},  // U+DBFF
        {"\xED\xB0\x80", 0},  // U+DC00, the first low surrogate
        {"\xED\xBF\xBF", 0},  // U+DFFF
        {"\xEE\x80\x80", 3},  // U+E000, the first after them
        {"\xF0\x9F\x98\x80", 4},  // U+1F600, what a surrogate pair stands for, written as UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::utf8SequenceLength(c.bytes), c.length) << std::hex << int(static_cast<unsigned char>(c.bytes[1]));
        const std::string text = std::string("ab") + c.bytes;
        EXPECT_EQ(base::firstInvalidUtf8(text), c.length ? text.size() : 2u);
    }
    // The pair of U+1F600 written as two UTF-8 surrogates (CESU-8) is not UTF-8 either.
    EXPECT_EQ(base::firstInvalidUtf8("\xED\xA0\xBD\xED\xB8\x80"), 0u);
}

TEST(TextDecoding, Utf16SurrogatesPairOrBecomeTheReplacementCharacter) {
    const std::vector<std::uint8_t> pair = {0x3D, 0xD8, 0x00, 0xDE};         // U+1F600
    const std::vector<std::uint8_t> loneHigh = {0x3D, 0xD8, 0x41, 0x00};     // D83D, then 'A'
    const std::vector<std::uint8_t> loneLow = {0x00, 0xDE, 0x41, 0x00};      // DE00, then 'A'
    const std::vector<std::uint8_t> highAtEnd = {0x41, 0x00, 0x3D, 0xD8};    // 'A', then D83D
    EXPECT_EQ(base::utf16leToUtf8(pair), "\xF0\x9F\x98\x80");
    EXPECT_EQ(base::utf16leToUtf8(loneHigh), "\xEF\xBF\xBD" "A");
    EXPECT_EQ(base::utf16leToUtf8(loneLow), "\xEF\xBF\xBD" "A");
    EXPECT_EQ(base::utf16leToUtf8(highAtEnd), "A\xEF\xBF\xBD");
}

}  // namespace
}  // namespace hshtab::testing
