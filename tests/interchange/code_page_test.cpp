// Sources' code pages to UTF-8 and back, through the platform's conversion: the same texts
// and the same refusals on POSIX (iconv) and Windows (MultiByteToWideChar and
// WideCharToMultiByte), nothing ever replaced.
#include <gtest/gtest.h>

#include <string>

#include "interchange/code_page_text.h"
#include "platform/code_page.h"

namespace hshtab::interchange {
namespace {

struct Sample {
    int codePage;
    const char* utf8;
    const char* bytes;
};

// Czech in Windows-1250, Russian in 1251, Japanese in 932 (with half-width katakana and a
// trail byte that is a backslash, 0x5C), and UTF-8 itself.
const Sample kSamples[] = {
    {1250, "P\xC5\x99\xC3\xAD\x6C\x69\xC5\xA1 \xC5\xBE\x6C\x75\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88",
     "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2"},
    {1251, "\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C \xD0\xB5\xD1\x89\xD1\x91 \xE2\x82\xAC",
     "\xD1\xFA\xE5\xF8\xFC \xE5\xF9\xB8 \x88"},
    {932, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xEF\xBD\xB6\xEF\xBE\x80 \xE8\xA1\xA8",
     "\x93\xFA\x96\x7B\x8C\xEA \xB6\xC0 \x95\x5C"},
    {65001, "\xC5\x99 \xE3\x81\x82 \xF0\x9F\x98\x80", "\xC5\x99 \xE3\x81\x82 \xF0\x9F\x98\x80"},
};

TEST(CodePage, ConvertsEachLanguageBothWays) {
    for (const auto& sample : kSamples) {
        const SourceDecoder decoder(sample.codePage);
        const SourceEncoder encoder(sample.codePage);
        ASSERT_TRUE(decoder.status().isOk()) << sample.codePage << ": " << decoder.status().message();
        ASSERT_TRUE(encoder.status().isOk()) << sample.codePage << ": " << encoder.status().message();
        std::string utf8 = "kept ", bytes = "kept ";
        EXPECT_FALSE(decoder.decode(sample.bytes, utf8)) << sample.codePage;
        EXPECT_EQ(utf8, std::string("kept ") + sample.utf8) << sample.codePage;
        EXPECT_FALSE(encoder.encode(sample.utf8, bytes)) << sample.codePage;
        EXPECT_EQ(bytes, std::string("kept ") + sample.bytes) << sample.codePage;
    }
}

struct Refusal {
    int codePage;
    const char* text;
    std::size_t offset;
    const char* what;
};

TEST(CodePage, NamesTheFirstByteTheCodePageLeavesUndefined) {
    const Refusal cases[] = {
        {1250, "ok \x81", 3, "byte 0x81"},            // undefined in 1250 (Windows reads it as U+0081)
        {1251, "\xE0\x98\xE0", 1, "byte 0x98"},       // the one hole of 1251
        {932, "\x93\xFA\x81", 2, "byte 0x81"},        // a lead byte without its trail byte
        {932, "a\xA0", 1, "byte 0xA0"},               // Windows gives a private-use character
        {65001, "ok \xC3\x28", 3, "byte 0xC3"},       // not UTF-8
    };
    for (const auto& c : cases) {
        std::string out = "unchanged";
        const auto fault = SourceDecoder(c.codePage).decode(c.text, out);
        ASSERT_TRUE(fault) << c.codePage << " " << c.what;
        EXPECT_EQ(fault->offset, c.offset) << c.codePage << " " << c.what;
        EXPECT_EQ(fault->what, c.what) << c.codePage;
        EXPECT_EQ(out, "unchanged");
    }
}

TEST(CodePage, NamesTheFirstCharacterTheCodePageCannotHold) {
    const Refusal cases[] = {
        {1250, "ok \xE3\x81\x82 no", 3, "U+3042 '\xE3\x81\x82'"},  // hiragana in Czech
        {1252, "\xC5\x99", 0, "U+0159 '\xC5\x99'"},                 // a Czech letter in Western
        {1251, "\xD0\xB4 \xC3\xA9", 3, "U+00E9 '\xC3\xA9'"},       // é in Cyrillic
        {932, "x\xC2\xA5", 1, "U+00A5 '\xC2\xA5'"},                  // no backslash for a yen sign
        {1250, "a\xC2\x81", 1, "U+0081"},                             // a C1 control
    };
    for (const auto& c : cases) {
        std::string out = "unchanged";
        const auto fault = SourceEncoder(c.codePage).encode(c.text, out);
        ASSERT_TRUE(fault) << c.codePage << " " << c.what;
        EXPECT_EQ(fault->offset, c.offset) << c.codePage << " " << c.what;
        EXPECT_EQ(fault->what, c.what) << c.codePage;
        EXPECT_EQ(out, "unchanged");
    }
}

TEST(CodePage, ReadsCharsetsByTheirPoNames) {
    std::string out;
    const platform::CodePageConverter latin2("ISO-8859-2");
    ASSERT_TRUE(latin2.status().isOk()) << latin2.status().message();
    EXPECT_TRUE(latin2.convert("\xB9\xE8", out));
    EXPECT_EQ(out, "\xC5\xA1\xC4\x8D");  // š č
    EXPECT_FALSE(platform::CodePageConverter("NO-SUCH-CHARSET").status().isOk());
}

}  // namespace
}  // namespace hshtab::interchange
