// printf conversions: which texts are formats, and which two formats consume the same arguments.
#include <gtest/gtest.h>

#include <string>

#include "review/printf_format.h"

namespace hshtab::review {
namespace {

// Holds the printf parser and the comparison built on it to tables of texts. parsePrintfFormat
// turns a text into typed arguments, conversions with their byte offsets, and literal percents;
// compareFormats takes two such results and returns nothing, or a sentence on how they differ.
// gettextAcceptsFormats answers for msgfmt instead, and the answers can part: "%I64d" and "%lld"
// consume the same argument, yet with "%lld" as the base msgfmt refuses "%I64d".
TEST(PrintfFormat, TellsFormatsFromTextsWithAPercentSign) {
    struct Case { const char* text; bool isFormat; };
    // A text needs a conversion that takes an argument: "100%%" has none and is no format,
    // "%5.2f%%" has one. Positions must be used throughout or not at all, must leave no gap
    // ("%2$s" gives argument 1 no type), and must not give one argument two types ("%1$s %1$d").
    const Case cases[] = {
        {"%d files", true},        {"%s of %s", true},         {"%1$s %2$d", true},
        {"%5.2f%%", true},         {"%-*.*s", true},           {"%I64d", true},
        {"%lld %zu %jd %td", true},{"%ls %S %C %lc", true},    {"%p", true},
        {"%n", true},              {"%#x %+d % d %'d", true},  {"%Lf %lf %hhd %hd", true},
        {"Progress: 100%", false}, {"100%%", false},           {"no percent", false},
        {"%", false},              {"%y", false},              {"%d and 100%", false},
        {"%1$s %s", false},        {"%2$s", false},            {"%1$s %1$d", false},
        {"%hp", false},            {"%Ls", false},             {"%hf", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPrintfFormat(c.text), c.isFormat) << c.text;
}

TEST(PrintfFormat, NumbersArgumentsWithStarsAndPositions) {
    // The value is argument 2 and its width argument 1, so both are int, and the string is
    // argument 3. "%2$*1$d" is 7 bytes long. Argument numbers count from 1 while the vector counts
    // from 0, so argument 3 is arguments[2].
    const auto format = parsePrintfFormat("%2$*1$d|%3$s");
    ASSERT_TRUE(format.isFormat()) << format.fault;
    ASSERT_EQ(format.arguments.size(), 3u);
    EXPECT_EQ(format.arguments[0], (ArgumentType{ArgumentKind::signedInteger}));
    EXPECT_EQ(format.arguments[1], (ArgumentType{ArgumentKind::signedInteger}));
    EXPECT_EQ(format.arguments[2], (ArgumentType{ArgumentKind::string}));
    ASSERT_EQ(format.conversions.size(), 2u);
    EXPECT_EQ(format.conversions[0].offset, 0u);
    EXPECT_EQ(format.conversions[0].length, 7u);
    EXPECT_EQ(format.conversions[1].argument, 3u);

    // Without positions each star takes the next argument before the value does: width, precision,
    // then the double at index 2. The conversion fills bytes 0 to 4 and the space byte 5, so "%%"
    // stands at 6 and takes no argument.
    const auto sequential = parsePrintfFormat("%*.*f %%");
    ASSERT_EQ(sequential.arguments.size(), 3u);
    EXPECT_EQ(sequential.arguments[2].kind, ArgumentKind::floating);
    EXPECT_EQ(sequential.literalPercents, std::vector<std::size_t>{6});
}

TEST(PrintfFormat, ComparesByTheArgumentsConsumed) {
    struct Case { const char* base; const char* translation; bool same; };
    // Only the type and number of each argument count, not flags, width or the letter: u, x, o and
    // X all take an unsigned int. A star matters because it takes an int of its own, so "%*d" and
    // "%d" differ. Reordering needs positions, and a translation that is no valid format, as "%s
    // 100%", is never the same.
    const Case cases[] = {
        {"%d", "%i", true},                 {"%u", "%x", true},
        {"%o", "%X", true},                 {"%d", "%u", false},
        {"%s", "%d", false},                {"%s %d", "%d %s", false},
        {"%1$s %2$d", "%2$d %1$s", true},   {"%s %d", "%2$d %1$s", true},
        {"%s %d", "%s", false},             {"%s", "%s %s", false},
        {"%d", "no conversion", false},     {"%f", "%lf", true},
        {"%f", "%Lf", false},               {"%ld", "%d", false},
        {"%I64d", "%lld", true},            {"%I64u", "%llx", true},
        {"%Iu", "%zu", true},               {"%I32d", "%d", true},
        {"%ls", "%S", true},                {"%ls", "%s", false},
        {"%c", "%hc", true},                {"%lc", "%C", true},
        {"%p", "%s", false},                {"%5.2f %%", "%%%f", true},
        {"%*d", "%d", false},               {"%s", "%s 100%", false},
        {"%d%%", "%d %%", true},            {"%s", "%1$s", true},
    };
    for (const auto& c : cases) {
        const auto difference = compareFormats(parsePrintfFormat(c.base), parsePrintfFormat(c.translation));
        EXPECT_EQ(!difference.has_value(), c.same) << c.base << " / " << c.translation << ": " << difference.value_or("");
    }
}

// What `msgfmt -c` of gettext 0.21 said of each pair in a c-format message: it reads "I" as
// glibc's flag and knows no "w", and checks nothing where the base is no format to it.
TEST(PrintfFormat, TellsWhichPairsMsgfmtAccepts) {
    struct Case { const char* base; const char* translation; bool accepted; };
    // With "I" as a flag, the digits after it are a width: "%I32d" is an int 32 wide and fits
    // "%d", while "%I64d" is an int 64 wide and does not fit "%lld". A base of "%ws" is no format
    // to msgfmt, so the same text passes as its translation unchecked.
    const Case cases[] = {
        {"%lld", "%I64d", false}, {"%zu", "%Iu", false},   {"%zd", "%Id", false},  {"%llu", "%I64x", false},
        {"%ls", "%ws", false},    {"%lc", "%wc", false},   {"%d", "%I32d", true},  {"%I64d", "%I64d", true},
        {"%Iu", "%Iu", true},     {"%I64u", "%llx", true}, {"%ws", "%ws", true},   {"%lld", "%qd", true},
        {"%lc", "%C", true},      {"%s", "%hs", true},     {"%d", "%s", false},    {"%1$s %2$d", "%2$d %1$s", true},
    };
    for (const auto& c : cases) EXPECT_EQ(gettextAcceptsFormats(c.base, c.translation), c.accepted) << c.base << " / " << c.translation;
}

TEST(PrintfFormat, SaysHowTwoFormatsDiffer) {
    const auto base = parsePrintfFormat("%s: %d");
    EXPECT_EQ(compareFormats(base, parsePrintfFormat("%s: %s")), "argument 2 is 'string' here, 'int' in the base");
    EXPECT_EQ(compareFormats(base, parsePrintfFormat("%s")), "1 argument here, 2 in the base");
    // The stray "%" is at offset 7 of the text, and the message gives it as byte 8.
    EXPECT_EQ(compareFormats(base, parsePrintfFormat("%s: %d %")),
              "no valid format here ('%' at the end of the text at byte 8)");
    EXPECT_EQ(compareFormats(parsePrintfFormat("%lu"), parsePrintfFormat("%llu")),
              "argument 1 is 'unsigned long long' here, 'unsigned long' in the base");
}

TEST(PrintfFormat, FindsTheCountConversion) {
    EXPECT_TRUE(parsePrintfFormat("%s%n").holdsCountConversion());
    EXPECT_TRUE(parsePrintfFormat("%hhn").holdsCountConversion());
    // "%%" is read as a pair first, so the "n" after it is plain text and no count is written.
    EXPECT_FALSE(parsePrintfFormat("%s %%n").holdsCountConversion());
}

}  // namespace
}  // namespace hshtab::review
