// Whole builds: what buildTable reports, and generated sources checked against the
// tests' own table writer, against lookups, and through the source writer back again.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "catalog/source_writer.h"
#include "builder/table_builder.h"
#include "format/table_view.h"
#include "platform/file_view.h"
#include "support/table_writer.h"

namespace hshtab::builder {
namespace {

using namespace std::string_literals;
using testing::Bytes;
using testing::readFile;
using testing::TableWriter;
using testing::TempDir;
using testing::writeFile;

using Entries = std::vector<std::pair<std::string, std::string>>;

Bytes tableOf(const Entries& entries) {
    TableWriter table;
    for (const auto& [key, value] : entries) table.add(key, value);
    return table.bytes();
}

class Lines : public SourceObserver {
public:
    void stored(const SourceEntry& e) override { log.push_back(std::string(e.key) + "@" + std::to_string(e.line)); }
    void dropped(const DroppedEntry& e) override { log.push_back("!" + std::to_string(e.line)); }
    std::vector<std::string> log;
};

class TableBuilderTest : public ::testing::Test {
protected:
    Bytes build(const std::string& source) {
        writeFile(sourcePath, source);
        const auto result = buildTable(sourcePath.c_str(), tablePath.c_str());
        EXPECT_TRUE(result.status.isOk()) << result.status.message();
        EXPECT_TRUE(result.tableWritten);
        return readFile(tablePath);
    }

    TempDir dir;
    std::string sourcePath = dir.file("source.txt");
    std::string tablePath = dir.file("table.hsh");
};

TEST_F(TableBuilderTest, KeyHashOfAViewMatchesTheReference) {
    for (const auto& key : {"abc"s, "\t\t"s, "IDS_TITLE"s, "a b"s, "x\x80"s, "\x01\x02\x03"s, ""s})
        EXPECT_EQ(format::keyHash(std::string_view(key)), testing::referenceKeyHash(key)) << key;
}

TEST_F(TableBuilderTest, ReportsAnUnreadableSource) {
    const auto missing = dir.file("missing.txt");
    auto result = buildTable(missing.c_str(), tablePath.c_str());
    EXPECT_FALSE(result.status.isOk());
    EXPECT_TRUE(result.tableWritten) << "the empty table, where none stood";
    EXPECT_NE(result.status.message().find(missing), std::string::npos) << result.status.message();

    result = buildTable(missing.c_str(), tablePath.c_str());
    EXPECT_FALSE(result.tableWritten);
    EXPECT_NE(result.status.message().find("left as it was"), std::string::npos);
}

TEST_F(TableBuilderTest, ObserverSeesEveryFindingWithItsLine) {
    writeFile(sourcePath, "$$AB=1\n$$A=2\n\n$$CD=3\n"s);
    Lines lines;
    EXPECT_TRUE(buildTable(sourcePath.c_str(), tablePath.c_str(), &lines).status.isOk());
    EXPECT_EQ(lines.log, (std::vector<std::string>{"AB@1", "!2", "CD@4"}));
}

// The build stops at the entry that does not fit, names it, and writes nothing; a check of
// the source names the same entry by the same sizes.
TEST_F(TableBuilderTest, NamesTheEntryThatOverflowsItsBucket) {
    std::string source;
    for (int i = 0; i < 30; ++i) source += "$$AB=" + std::string(60000, 'v') + "\n";
    writeFile(sourcePath, source);
    Lines lines;
    const auto result = buildTable(sourcePath.c_str(), tablePath.c_str(), &lines);
    EXPECT_FALSE(result.tableWritten);
    ASSERT_TRUE(result.overflow);
    EXPECT_EQ(result.overflow->bucket, format::keyHash("AB"));
    EXPECT_EQ(result.overflow->line, 18u);
    EXPECT_EQ(result.overflow->key, "AB");
    EXPECT_EQ(lines.log.size(), 18u);
    EXPECT_FALSE(std::filesystem::exists(tablePath));

    base::FindingList findings;
    const auto check = checkSource(source, "s.txt", findings);
    ASSERT_TRUE(check.overflow);
    EXPECT_EQ(check.overflow->line, 18u);
    ASSERT_EQ(findings.counts().errors(), 1u);
    EXPECT_EQ(base::format(findings.findings().back()).rfind("s.txt:18: error: bucket ", 0), 0u);
}

// Sources below 1 MiB get buckets sized from the source; the densest source there is, a
// five-byte entry for each eight-byte record of one bucket, must still fit them, at every
// size around the page and the 100,000 bytes committed first.
TEST_F(TableBuilderTest, DensestSourcesFitTheirBuckets) {
    for (const std::size_t entries : {1u, 819u, 820u, 12500u, 20000u, 131071u}) {
        std::string source;
        for (std::size_t i = 0; i < entries; ++i) source += "$$AB=";
        const auto table = build(source);
        const auto view = format::TableView::open(table);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->bucket(format::keyHash("AB")).size(), 8 * entries) << entries;
    }
}

// Windows cannot replace a file that a program has open; the failure must say so.
TEST_F(TableBuilderTest, SaysWhyATableThatIsOpenIsNotReplaced) {
    build("$$IDS_OK=old\n");
    const platform::ReadOnlyFile file(tablePath.c_str());
    const platform::ReadOnlyMapping mapping(file);
    writeFile(sourcePath, "$$IDS_OK=new\n"s);
    const auto result = buildTable(sourcePath.c_str(), tablePath.c_str());
#ifdef _WIN32
    EXPECT_FALSE(result.tableWritten);
    EXPECT_NE(result.status.message().find("has open"), std::string::npos) << result.status.message();
#else
    EXPECT_TRUE(result.status.isOk()) << result.status.message();
#endif
}

// A source of random entries, and the entries the build must store from it.
struct Generated {
    std::string source;
    Entries stored;
};

class SourceGenerator {
public:
    explicit SourceGenerator(unsigned seed) : random_(seed) {
        // Keys with the same bytes in another order share a bucket.
        for (const char* key : {"IDS_OK", "KO_SDI", "SDI_OK", "OK", "KO", "$KEY", "K$", "A\tB",
                                "\t\t", "A\nB", "IDS_TITLE", "IDS_CANCEL"})
            keys_.push_back(key);
        for (int i = 0; i < 20; ++i) keys_.push_back(word("ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789.-!", 2, 12));
    }

    Generated next() {
        Generated out;
        if (chance(3)) out.source = word("text before = the first entry\r\n", 1, 30) + "\n";
        const int count = pick(0, 40);
        for (int i = 0; i < count; ++i) addEntry(out);
        return out;
    }

private:
    void addEntry(Generated& out) {
        std::string value = valueText();
        switch (pick(0, 9)) {
        case 0: out.source += "$$" + word("ABC", 1, 1) + "=" + value; break;           // too short
        case 1: out.source += "$$" + word("AB ", 1, 3) + " X=" + value; break;         // a space
        case 2: out.source += "$$\xe9" + word("AB", 1, 3) + "=" + value; break;       // high byte
        case 3: out.source += "$$" + word("ABC\r\n", 1, 6); value.clear(); break;     // no "="
        default: {
            const auto& key = keys_[std::size_t(pick(0, int(keys_.size()) - 1))];
            out.source += "$$" + key + "=" + value;
            out.stored.emplace_back(key, value);
        }
        }
        // Only CR and LF end a value, so "x$" needs one before the next "$$".
        const char* separators[] = {"", "\n", "\r\n", "\n\n", "\r\n\r\n", "\r"};
        const char* separator = separators[pick(0, 5)];
        if (*separator == '\0' && (out.source.empty() || out.source.back() == '$')) separator = "\n";
        out.source += separator;
    }

    // Inner line breaks, spaces, single "$" and "=", never "$$" and never a final CR or LF.
    std::string valueText() {
        const char* pieces[] = {"word", " ", "\n", "\r\n", "\r", "$", "=", "Text", "\t", "x"};
        std::string value;
        for (int n = pick(0, 8); n > 0; --n) {
            const std::string piece = pieces[pick(0, 9)];
            if (piece == "$" && !value.empty() && value.back() == '$') continue;
            value += piece;
        }
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
        return value;
    }

    std::string word(std::string_view alphabet, int shortest, int longest) {
        std::string text;
        for (int n = pick(shortest, longest); n > 0; --n)
            text += alphabet[std::size_t(pick(0, int(alphabet.size()) - 1))];
        return text;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int oneIn) { return pick(1, oneIn) == 1; }

    std::mt19937 random_;
    std::vector<std::string> keys_;
};

TEST_F(TableBuilderTest, GeneratedSourcesBuildFindAndRoundTrip) {
    SourceGenerator generator(20240611);
    for (int round = 0; round < 300; ++round) {
        const auto generated = generator.next();
        SCOPED_TRACE("round " + std::to_string(round) + ": " + generated.source.substr(0, 200));
        const auto bytes = build(generated.source);
        ASSERT_EQ(bytes, tableOf(generated.stored));

        const auto view = format::TableView::open(bytes);
        ASSERT_TRUE(view);
        std::map<std::string, std::string> first;
        for (const auto& [key, value] : generated.stored) first.try_emplace(key, value);
        for (const auto& [key, value] : first) {
            const char* found = view->find(key.data(), key.size(), format::keyHash(key));
            ASSERT_NE(found, nullptr) << key;
            EXPECT_EQ(found, value) << key;
        }

        const auto written = catalog::writeSource(*view);
        ASSERT_FALSE(written.refusal) << written.refusal->text;
        EXPECT_EQ(build(written.text), bytes);
    }
}

}  // namespace
}  // namespace hshtab::builder
