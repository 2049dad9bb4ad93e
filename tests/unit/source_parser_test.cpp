// Cutting sources into entries, and what the parser says about those it drops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/duplicate_keys.h"
#include "base/finding.h"
#include "format/key_rule.h"
#include "catalog/source_parser.h"
#include "format/table_format.h"

namespace hshtab::catalog {
namespace {

using namespace std::string_literals;

// Writes each finding as one line: "KEY=value @line" or "!problem 'key' @line".
class Recorder : public SourceObserver {
public:
    // Each stored entry in these tests also has its bucket checked against keyHash, because the
    // parser hands the bucket over along with the key. The texts are copied, so the log does not
    // depend on what the entry refers to.
    void stored(const SourceEntry& e) override {
        EXPECT_EQ(e.bucket, format::keyHash(e.key));
        events.push_back(std::string(e.key) + "=" + std::string(e.value) + " @" +
                         std::to_string(e.line));
    }
    // The key is written for every problem, so a finding without one shows as ''.
    void dropped(const DroppedEntry& e) override {
        events.push_back("!"s + name(e) + " '" + std::string(e.key) + "' @" + std::to_string(e.line));
    }

    // Gives each problem a short word for the expected lists. keyFault is read only under badKey.
    static const char* name(const DroppedEntry& e) {
        switch (e.problem) {
        case Problem::badKey:
            // The faults left to the default are not expected from parsed text: the key is cut at
            // the first "=", and a "$$" before that ends the entry, so neither can be inside a key
            // that gets this far.
            switch (e.keyFault) {
            case format::KeyFault::tooShort: return "short";
            case format::KeyFault::holdsSpace: return "space";
            case format::KeyFault::holdsHighByte: return "high";
            case format::KeyFault::tooLong: return "longkey";
            default: return "otherkey";
            }
        case Problem::missingEquals: return "noequals";
        case Problem::valueTooLong: return "longvalue";
        case Problem::cutByNul: return "nul";
        case Problem::looksLikeUtf16: return "utf16";
        }
        // Reached only by a value outside the cases above; the function must return something on
        // that path too.
        return "?";
    }

    // Stored and dropped entries share one list, so a test also checks the order in which the two
    // callbacks arrive.
    std::vector<std::string> events;
};

// Uses a new Recorder for each call, so the events belong to this source alone. Lines are counted
// unless the caller says otherwise.
std::vector<std::string> parse(const std::string& source,
                               LineNumbers lines = LineNumbers::counted) {
    Recorder recorder;
    parseSource(source, recorder, lines);
    return recorder.events;
}

struct Case {
    std::string source;
    std::vector<std::string> events;
};

TEST(SourceParser, CutsEntriesAtEveryMarker) {
    // The first "=" ends the key, so "AB==x" has the value "=x". In "$$$K=v" the first two "$" are
    // the marker and the third belongs to the key. A repeated key is reported both times, since
    // the parser does not look for duplicates.
    const Case cases[] = {
        {"", {}},
        {"no entries = here\n", {}},
        {"$$AB=1$$CD=2", {"AB=1 @1", "CD=2 @1"}},
        {"$$AB=1\r\n$$CD=2\r\n", {"AB=1 @1", "CD=2 @2"}},
        {"text before = ignored\n$$AB=2\n", {"AB=2 @2"}},
        {"$$KEY=\r\n", {"KEY= @1"}},
        {"$$AB=\r\n\r\n", {"AB= @1"}},
        {"$$AB==x\n", {"AB==x @1"}},
        {"$$AB=x$\n$$CD=y", {"AB=x$ @1", "CD=y @2"}},
        {"$$$K=v\n", {"$K=v @1"}},
        {"$$A\tB=tab\n", {"A\tB=tab @1"}},
        {"$$AB=1\n$$AB=2\n", {"AB=1 @1", "AB=2 @2"}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.source), c.events) << c.source;
}

// Only the CR and LF directly before the next "$$" (or the end) leave the value.
TEST(SourceParser, KeepsInnerLineBreaksAndTrailingSpaces) {
    const Case cases[] = {
        {"$$AB=one\ntwo\r\n\r\n$$CD=y", {"AB=one\ntwo @1", "CD=y @4"}},
        {"$$AB=\n\nlead\n", {"AB=\n\nlead @1"}},
        {"$$AB=x  \n$$CD=y", {"AB=x   @1", "CD=y @2"}},
        {"$$AB=x\n   \n$$CD=y", {"AB=x\n    @1", "CD=y @3"}},
        {"$$AB=x \r\n", {"AB=x  @1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.source), c.events) << c.source;
}

TEST(SourceParser, DropsEntriesThatCannotBeStored) {
    // A missing "=" is found before the key is judged: in "$$A$$B=1" the A is reported as
    // noequals, not as short. The reported key is then everything up to the next marker, line
    // break included. With two faults the earlier byte decides, so "\xe9 A" is high and not space.
    const Case cases[] = {
        {"$$A=1\n$$AB=2", {"!short 'A' @1", "AB=2 @2"}},
        {"$$=1\n", {"!short '' @1"}},
        {"$$A B=1\n$$AB=2", {"!space 'A B' @1", "AB=2 @2"}},
        {"$$A\xe9=1\n", {"!high 'A\xe9' @1"}},
        {"$$\xe9 A=1\n", {"!high '\xe9 A' @1"}},
        // A "$$" before the "=" ends the entry; the next one starts there.
        {"$$AB\r\n$$CD=1", {"!noequals 'AB\r\n' @1", "CD=1 @2"}},
        {"$$$$AB=1", {"!noequals '' @1", "AB=1 @1"}},
        {"$$A$$B=1\n$$CD=2", {"!noequals 'A' @1", "!short 'B' @1", "CD=2 @2"}},
        {"$$AB", {"!noequals 'AB' @1"}},
        {"$$AB=1\n$$CD\n", {"AB=1 @1", "!noequals 'CD\n' @2"}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.source), c.events) << c.source;
}

TEST(SourceParser, DropsKeysAndValuesOverTheLengthField) {
    // 65535 is the most a 16-bit length can hold, so these two lie on either side of the limit.
    const std::string longest(65535, 'K'), tooLong(65536, 'K');
    EXPECT_EQ(parse("$$" + tooLong + "=v\n$$AB=1"),
              (std::vector<std::string>{"!longkey '" + tooLong + "' @1", "AB=1 @2"}));
    // After an entry that is too long the parser goes on at the next marker, with the line count
    // intact.
    EXPECT_EQ(parse("$$AB=" + tooLong + "\n$$CD=1"),
              (std::vector<std::string>{"!longvalue 'AB' @1", "CD=1 @2"}));
    // Key and value may both have the full length at once, and the final CR LF is trimmed before
    // the value is measured.
    EXPECT_EQ(parse("$$" + longest + "=" + longest + "\r\n"),
              (std::vector<std::string>{longest + "=" + longest + " @1"}));
}

TEST(SourceParser, NulEndsTheSource) {
    // The s suffix is needed: a plain literal would become a string that stops at its first NUL.
    // The entry open at the NUL is still stored, then the cut is reported, and CD is never seen.
    EXPECT_EQ(parse("$$AB=1\0$$CD=2"s), (std::vector<std::string>{"AB=1 @1", "!nul '' @1"}));
    EXPECT_EQ(parse("$$AB=one\ntwo\n\n\0\n$$CD=2"s),
              (std::vector<std::string>{"AB=one\ntwo @1", "!nul '' @4"}));
    EXPECT_EQ(parse("\0$$AB=1"s), (std::vector<std::string>{"!nul '' @1"}));
}

TEST(SourceParser, RecognisesUtf16) {
    // The first two samples have no byte order mark, so the encoding must be told from where the
    // NULs fall: after each character in one, before it in the other. The single finding replaces
    // the nul finding that these bytes would otherwise give.
    const std::string little = "$\0$\0I\0D\0=\0x\0\r\0\n\0"s;
    const std::string big = "\0$\0$\0I\0D\0=\0x"s;
    const std::string marked = "\xff\xfe$\0$\0"s;
    for (const auto& source : {little, big, marked})
        EXPECT_EQ(parse(source), (std::vector<std::string>{"!utf16 '' @1"}));
    // One stray NUL in 8-bit text is a cut, not UTF-16.
    EXPECT_EQ(parse("$$AB=1\n$$CD=2\0x"s),
              (std::vector<std::string>{"AB=1 @1", "CD=2 @2", "!nul '' @2"}));
}

TEST(SourceParser, CountsLinesOfStoredEntriesOnlyWhenAsked) {
    const std::string source = "$$AB=1\n$$A=2\n\n$$CD=3\n";
    EXPECT_EQ(parse(source, LineNumbers::notCounted),
              (std::vector<std::string>{"AB=1 @0", "!short 'A' @2", "CD=3 @0"}));
}

TEST(DuplicateKeys, NamesTheFirstPlace) {
    DuplicateKeys keys;
    // The call both asks and records: a new key returns nothing and has its line remembered. Later
    // calls do not replace that line, so the one at 12 still answers 3 and not 9.
    EXPECT_EQ(keys.firstPlaceOf("AB", 3), std::nullopt);
    EXPECT_EQ(keys.firstPlaceOf("CD", 4), std::nullopt);
    EXPECT_EQ(keys.firstPlaceOf("AB", 9), 3u);
    EXPECT_EQ(keys.firstPlaceOf("AB", 12), 3u);
    EXPECT_EQ(keys.distinctKeys(), 2u);
}

// One rule for every reader: length first, then the first byte that breaks it.
TEST(KeyRule, NamesTheFirstFault) {
    // Two bytes is the shortest valid key, and a tab is allowed where a space is not. In "A B\xe9"
    // the space comes first and is the fault named, in "A\xe9 B" the high byte.
    const std::pair<std::string, std::optional<format::KeyFault>> cases[] = {
        {"IDS_OK", std::nullopt},   {"\t\t", std::nullopt},        {"A", format::KeyFault::tooShort},
        {"", format::KeyFault::tooShort},   {"A B\xe9", format::KeyFault::holdsSpace}, {"A\xe9 B", format::KeyFault::holdsHighByte},
        {"A=B", format::KeyFault::holdsEquals}, {"A$$B", format::KeyFault::holdsMarker}, {"A$B", std::nullopt},
        {"AB\0"s, format::KeyFault::holdsNul}, {std::string(65536, 'K'), format::KeyFault::tooLong},
    };
    for (const auto& [key, fault] : cases) {
        EXPECT_EQ(format::keyFault(key), fault) << base::quoted(key);
        // Lookups apply the same rule to what hashing tells of a NUL-free key.
        if (key.find('=') == key.npos && key.find("$$") == key.npos && key.find('\0') == key.npos) {
            // hashKey reads up to a NUL and reports an unusable key by a negative bucket;
            // mayBeStored adds the length limits. Together they must accept exactly the keys for
            // which keyFault finds nothing.
            EXPECT_EQ(format::mayBeStored(format::hashKey(key.c_str()).bucket >= 0, key.size()), !fault) << base::quoted(key);
        }
    }
}

}  // namespace
}  // namespace hshtab::catalog
