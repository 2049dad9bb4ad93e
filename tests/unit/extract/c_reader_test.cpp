// The keys of C and C++ sources: literals at a keyword's argument, and everything around
// them that must not mislead the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "extract/c_reader.h"
#include "unit/extract/key_collector.h"

namespace hshtab::testing {
namespace {

using Strings = std::vector<std::string>;

// What one reading of a source gave, copied into plain strings so a test can compare whole lists,
// order included.
struct Read {
    // Each as "KEY@LINE", the form KeyCollector builds.
    Strings uses;
    // Each as the full printed line, so an expectation pins file, line, severity and wording
    // together.
    Strings findings;
};

// Reads the source with a fresh collector and finding list, so nothing carries over between cases.
// The file name is fixed, which is why expected findings begin with "demo.cpp". Unless a test
// passes its own keywords, only getString counts, with its key at the second argument.
Read readSource(std::string_view source, std::vector<extract::Keyword> keywords = {extract::kDefaultKeyword}) {
    KeyCollector keys;
    base::FindingList findings;
    extract::readCSource(source, "demo.cpp", keywords, keys, findings);
    return {keys.uses, printed(findings)};
}

// One row of the table below; the text in what is printed on failure to tell which row broke.
struct Case {
    const char* what;
    std::string_view source;
    Strings uses;  // all on line 1 unless the source says otherwise
};

// A row with an empty list of uses is as much a check as the others: it names something that looks
// like a key but must not be reported.
TEST(CSource, FindsTheLiteralAtTheKeywordsArgument) {
    const Case cases[] = {
        {"plain call", R"(puts(getString(set, "IDS_OK"));)", {"IDS_OK@1"}},
        {"adjacent literals joined", R"(getString(set, "IDS_" "OK");)", {"IDS_OK@1"}},
        {"escapes decoded", R"(getString(set, "IDS_\x41\102\?\"Q\"");)", {"IDS_AB?\"Q\"@1"}},
        {"prefixed literals", R"(getString(set, u8"IDS_" L"WIDE");)", {"IDS_WIDE@1"}},
        {"member and qualified calls", R"(a.getString(s, "IDS_A"); b->getString(s, "IDS_B"); ns::getString(s, "IDS_C");)",
         {"IDS_A@1", "IDS_B@1", "IDS_C@1"}},
        {"nested calls", R"(getString(s, getString(t, "IDS_INNER"), "IDS_THIRD");)", {"IDS_INNER@1"}},
        {"a call in a lambda in a call", R"(run([&] { return getString(s, "IDS_L"); });)", {"IDS_L@1"}},
        {"comments between tokens", "getString /* c */ (s, // c\n \"IDS_A\" /* c */ \"B\");", {"IDS_AB@2"}},
        {"the first argument is not the key", R"(getString("IDS_FIRST", x);)", {}},
        {"a variable", R"(getString(s, key);)", {}},
        {"an expression", R"(getString(s, "IDS_A" + 1); getString(s, c ? "IDS_B" : "IDS_C");)", {}},
        {"a literal in brackets", R"(getString(s, ("IDS_A"));)", {}},
        {"no call", R"(auto f = &getString; f(s, "IDS_A");)", {}},
        {"the declaration", R"(const char* getString(const StringSet* set, const char* key);)", {}},
        {"a call in a comment", "// getString(s, \"IDS_A\")\n/* getString(s, \"IDS_B\") */", {}},
        {"a call in a string", R"c(puts("getString(s, \"IDS_A\")");)c", {}},
        {"a call in a raw string", R"c(puts(R"x(getString(s, "IDS_A"))" )x"); getString(s, "IDS_B");)c", {"IDS_B@1"}},
        {"quotes in character literals", R"(c = '"'; d = '\''; getString(s, "IDS_A"); e = L'"';)", {"IDS_A@1"}},
        {"digit separators", R"(n = 1'000'000; getString(s, "IDS_A"); m = 0x1'F;)", {"IDS_A@1"}},
        {"a macro's body", "#define TITLE getString(s, \"IDS_TITLE\")\n", {"IDS_TITLE@1"}},
        {"a macro parameter", "#define T(x) getString(s, x)\nT(\"IDS_A\");", {}},
        {"directives with free text", "#include <it's.h>\n#error don't\ngetString(s, \"IDS_A\");", {"IDS_A@3"}},
        {"a continued literal", "getString(s, \"IDS_\\\nA\");\ngetString(s, \"IDS_B\");", {"IDS_A@1", "IDS_B@3"}},
        {"a literal on the line after the call", "getString(s,\n    \"IDS_A\");", {"IDS_A@2"}},
        {"raw strings, escapes not decoded", R"c(getString(s, R"(IDS_RAW)"); getString(s, LR"x(IDS_"Q")x");
getString(s, u8R"(IDS_\n)" "B"); getString(s, uR"(IDS_U)"); getString(s, UR"y(IDS_)"U)y");)c",
         {"IDS_RAW@1", "IDS_\"Q\"@1", "IDS_\\nB@2", "IDS_U@2", "IDS_)\"U@2"}},
    };
    for (const auto& c : cases) {
        const auto read = readSource(c.source);
        EXPECT_EQ(read.uses, c.uses) << c.what;
        // Arguments that are variables or expressions are passed over silently: no row may produce
        // a finding, not even those that yield no key.
        EXPECT_EQ(read.findings, Strings{}) << c.what;
    }
}

// Argument positions count from 1 and belong to each keyword separately. TR takes its first
// argument, so the literal in second place of TR(x, "IDS_NOT") is not a use, while format takes
// its third.
TEST(CSource, ReadsEachKeywordGiven) {
    const auto read = readSource(R"(TR("IDS_A"); getString(s, "IDS_B"); format(1, 2, "IDS_C"); TR(x, "IDS_NOT");)",
                                 {extract::kDefaultKeyword, {"TR", 1}, {"format", 3}});
    EXPECT_EQ(read.uses, (Strings{"IDS_A@1", "IDS_B@1", "IDS_C@1"}));
}

TEST(CSource, WarnsOfLiteralsThatCannotBeKeys) {
    const auto read = readSource("getString(s, \"Hello world\");\ngetString(s, \"\");\ngetString(s, \"IDS_\\u00e9\");\n"
                                 "getString(s, \"IDS_\\x1b[31m\");\ngetString(s, R\"(IDS_\nNEXT)\");");
    EXPECT_EQ(read.uses, Strings{});
    EXPECT_EQ(read.findings,
              (Strings{"demo.cpp:1: warning: 'Hello world' cannot be a key: it holds a space; getString gives it back "
                       "as it stands",
                       "demo.cpp:2: warning: '' cannot be a key: it is shorter than 2 bytes; getString gives it back as "
                       "it stands",
                       "demo.cpp:3: warning: 'IDS_\\xc3\\xa9' cannot be a key: it holds a byte of 0x80 or above; "
                       "getString gives it back as it stands",
                       "demo.cpp:4: warning: 'IDS_\\x1b[31m' cannot be a key: it holds a control character; getString "
                       "gives it back as it stands",
                       "demo.cpp:5: warning: 'IDS_\\nNEXT' cannot be a key: it holds a control character; getString "
                       "gives it back as it stands"}));
}

TEST(CSource, UnterminatedLiteralsAndCommentsAreErrorsAndTheRestIsRead) {
    const auto read = readSource("s = \"cut;\ngetString(s, \"IDS_A\");\nc = 'x;\ngetString(s, \"IDS_B\");\n"
                                 "r = R\"x(never closed\ngetString(s, \"IDS_C\");\n"
                                 "getString(s, \"IDS_D\"); /* never closed\ngetString(s, \"IDS_E\");\n");
    EXPECT_EQ(read.uses, (Strings{"IDS_A@2", "IDS_B@4", "IDS_C@6", "IDS_D@7", "IDS_E@8"}));
    EXPECT_EQ(read.findings,
              (Strings{"demo.cpp:1: error: string literal has no closing quote on its line",
                       "demo.cpp:3: error: character literal has no closing quote on its line",
                       "demo.cpp:5: error: raw string literal has no end; reading goes on at the next line",
                       "demo.cpp:7: error: comment has no end (\"*/\"); reading goes on at the next line"}));
}

TEST(CSource, AnUnterminatedLiteralInsideACallNamesNoKey) {
    const auto read = readSource("getString(s, \"IDS_A\n);\ngetString(s, \"IDS_B\");\n");
    EXPECT_EQ(read.uses, Strings{"IDS_B@3"});
    EXPECT_EQ(read.findings, Strings{"demo.cpp:1: error: string literal has no closing quote on its line"});
}

// Each prefix in a buffer of its own size, so that a read past the end is a fault the
// sanitizers see; a prefix cut inside a comment, literal or escape is read like any other.
TEST(CSource, EveryTruncationIsReadWithinItsBytes) {
    // Packs comments, hex, octal and universal escapes, a prefixed and a raw literal, a digit
    // separator, line continuations and a directive with a stray apostrophe into one text, so that
    // the cuts fall inside each of them.
    constexpr std::string_view whole = "/* c */ a = getString(s, \"IDS_\\x41\\101\\u00e9\" u8\"B\"); // c\\\n"
                                       "b = R\"x(raw)x\"; c = '\\''; d = 1'0; e = L\"w\\\nx\";\n#error don't\n";
    // Runs from the empty source up to and including the whole text.
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        const auto prefix = std::make_unique<char[]>(size);
        // Copies the bytes without a terminating null, so the reader has only the given size to
        // tell it where to stop.
        whole.copy(prefix.get(), size);
        KeyCollector keys;
        base::FindingList findings;
        extract::readCSource({prefix.get(), size}, "demo.cpp", std::vector{extract::kDefaultKeyword}, keys, findings);
        // Newlines in the prefix plus one: an empty prefix has one line, and a prefix ending in a
        // newline has an empty last line on which a finding may still fall.
        const auto lines = std::size_t(std::count(whole.begin(), whole.begin() + std::ptrdiff_t(size), '\n')) + 1;
        for (const auto& finding : findings.findings()) ASSERT_LE(finding.line, lines) << size;
    }
}

TEST(CSource, ParsesKeywordsAsNameColonArgument) {
    const auto tr = extract::parseKeyword("TR:1");
    ASSERT_TRUE(tr);
    EXPECT_EQ(tr->name, "TR");
    EXPECT_EQ(tr->argument, 1u);
    // Zero stands for no count argument, which is free for this use because positions start at 1.
    EXPECT_EQ(tr->countArgument, 0u);
    const auto counted = extract::parseKeyword("plural:1,2");
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->argument, 1u);
    EXPECT_EQ(counted->countArgument, 2u);
    // The name must be a single plain identifier, and each position a whole number from 1 with
    // nothing after it. A second position may follow but must differ from the first, and a comma
    // needs a number on both sides.
    for (const char* bad : {"TR", "TR:", "TR:0", ":2", "1TR:2", "T R:2", "TR:2x", "TR:-1", "a::b:2", "TR:1,", "TR:1,1",
                            "TR:1,0", "TR:,2", "TR:1,2,3"})
        EXPECT_FALSE(extract::parseKeyword(bad)) << bad;
}

}  // namespace
}  // namespace hshtab::testing
