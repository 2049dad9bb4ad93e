// hshtab::Table: an owning string set, its texts as views, and plural forms by the key convention.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "hshtab.hpp"
#include "support/table_writer.h"

namespace {

using hshtab::Table;
using hshtab::testing::TableWriter;
using hshtab::testing::TempDir;

// Each test writes a small table file into a temporary directory, opens it with Table and checks
// the texts, plural forms and load state it reports. The fixture's write() returns the path the
// constructor takes, so both steps fit in one expression, and czech() supplies the entries most of
// the lookups share. A count becomes a form number through the table's language or its own rule,
// then a key such as IDS_FILES[1]. The fallback tests depend on what czech() leaves out, so an
// entry added there can change what they prove. The last test opens no table and checks the key
// convention alone.
class TableTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const TableWriter& table) const {
        const auto path = dir.file(name);
        table.writeTo(path);
        return path;
    }

    // Tables are locals of the test bodies, so they are destroyed, and their files released,
    // before this directory goes.
    TempDir dir;
};

// The bare key is form 0, and [1] and [2] are the further forms. The byte 0xF9 is a letter of
// Windows-1250, so the expected texts below are raw table bytes, not UTF-8.
TableWriter czech() {
    return TableWriter()
        .add("LS_USPRIMARYLANGUAGE", "0x05")
        .add("IDS_OK", "OK")
        .add("IDS_FILES", "%d soubor")
        .add("IDS_FILES[1]", "%d soubory")
        .add("IDS_FILES[2]", "%d soubor\xf9")
        .add("IDS_DAYS", "%d den");  // its other forms are not translated yet
}

TEST_F(TableTest, OpensTheFallbackNameAndGivesViewsIntoTheMapping) {
    write("strings.hsh", czech());
    const Table table(dir.file("strings.cz"));
    EXPECT_TRUE(table.loaded());
    EXPECT_EQ(table.language(), 5);
    EXPECT_EQ(table.charset(), 238);
    EXPECT_EQ(table.text("IDS_OK"), "OK");
    // Index 2 is one past the two characters of the view: the terminator must be there for data()
    // to serve as a C string.
    EXPECT_EQ(table.text("IDS_OK").data()[2], '\0');
    // Comparing pointers, not characters, shows that a missing key comes back as the caller's own
    // memory, so the view lasts only as long as the key does.
    const char* missing = "IDS_MISSING";
    EXPECT_EQ(table.text(missing).data(), missing);
    const std::string key = "IDS_OK";
    EXPECT_EQ(table.text(key), "OK");
}

TEST_F(TableTest, AMissingTableIsNotLoadedAndReturnsKeys) {
    const Table table(dir.file("absent.hsh"));
    EXPECT_FALSE(table.loaded());
    // An absent entry gives nullopt, while an entry that is present but unreadable gives 0, as the
    // language test below shows.
    EXPECT_EQ(table.language(), std::nullopt);
    EXPECT_EQ(table.charset(), -1);
    EXPECT_EQ(table.text("IDS_OK"), "IDS_OK");
    EXPECT_EQ(table.plural("IDS_FILES", 5), "IDS_FILES");
    EXPECT_EQ(table.text(nullptr).data(), nullptr);
}

TEST_F(TableTest, OwnsItsSetAndClearsTheDefaultWhenDestroyed) {
    const auto path = write("strings.hsh", czech());
    {
        // The inner scope ends the owner's life before the last getString, which must then find no
        // default set.
        Table table(path);
        EXPECT_STREQ(getString(nullptr, "IDS_OK"), "OK");  // it is the default set, as initStringSet's
        Table moved(std::move(table));
        EXPECT_EQ(moved.text("IDS_OK"), "OK");
        // Moved from, a Table holds no set and never reaches the default set's texts.
        EXPECT_EQ(table.handle(), nullptr);
        EXPECT_EQ(table.text("IDS_OK"), "IDS_OK");
        EXPECT_FALSE(table.loaded());
        // Moving back leaves `moved` empty and makes `table` the owner again, so at the end of the
        // scope just one of the two has a set to release.
        table = std::move(moved);
        EXPECT_EQ(table.text("IDS_OK"), "OK");
        EXPECT_EQ(table.plural("IDS_FILES", 3), "%d soubory");
    }
    EXPECT_STREQ(getString(nullptr, "IDS_OK"), "IDS_OK");
}

TEST_F(TableTest, PluralPicksTheFormOfTheTablesLanguage) {
    const Table table(write("strings.cz.hsh", czech()));
    // Czech takes form 0 for 1, form 1 for 2 to 4 and form 2 for the rest. 22 and 101 are here
    // because a rule that looks at the last digits, as Russian's does, would give them other
    // forms.
    const std::pair<unsigned long long, const char*> cases[] = {
        {0, "%d soubor\xf9"}, {1, "%d soubor"},    {2, "%d soubory"},    {4, "%d soubory"},
        {5, "%d soubor\xf9"}, {22, "%d soubor\xf9"}, {101, "%d soubor\xf9"},
    };
    for (const auto& [n, expected] : cases) EXPECT_EQ(table.plural("IDS_FILES", n), expected) << n;
}

TEST_F(TableTest, LongKeysHaveTheirFormsToo) {
    const std::string key = "IDS_" + std::string(200, 'L');
    const Table table(write("long.hsh", TableWriter().add("LS_USPRIMARYLANGUAGE", "0x09").add(key, "one").add(key + "[1]", "many")));
    EXPECT_EQ(table.plural(key, 1), "one");
    EXPECT_EQ(table.plural(key, 7), "many");
    const std::string edge = std::string(120, 'K');  // the longest the stack takes, with "[1]"
    // With no language entry the default rule applies: 2 is not 1, so form 1 is looked up under a
    // key of 120 + 3 = 123 characters.
    const Table edges(write("edge.hsh", TableWriter().add(edge, "one").add(edge + "[1]", "many")));
    EXPECT_EQ(edges.plural(edge, 2), "many");
}

TEST_F(TableTest, AMissingFormFallsBackToFormZeroThenToTheKey) {
    const Table table(write("strings.cz.hsh", czech()));
    // 5 picks form 2 in Czech; IDS_DAYS[2] is not in the table, so the text of the bare key is
    // given.
    EXPECT_EQ(table.plural("IDS_DAYS", 5), "%d den");
    const char* key = "IDS_WEEKS";
    EXPECT_EQ(table.plural(key, 5).data(), key);
    const std::string files = "IDS_FILES";
    EXPECT_EQ(table.plural(files, 1), "%d soubor");
}

TEST_F(TableTest, LanguageEntryIsReadAsTheLibraryReadsIt) {
    // Only a lower-case "0x" starts a hexadecimal number. "0X19" is read as decimal and stops
    // after its 0, and text without digits gives 0 too.
    const std::pair<const char*, int> cases[] = {{"0x19", 0x19}, {"25", 25}, {"0x", 0}, {"0X19", 0}, {"fr", 0}};
    for (const auto& [text, language] : cases) {
        // The file name is reused, which works because the table of one round is destroyed before
        // the next round writes.
        const Table table(write("lang.hsh", TableWriter().add("LS_USPRIMARYLANGUAGE", text)));
        EXPECT_EQ(table.language(), language) << text;
    }
}

TEST_F(TableTest, WithoutALanguageEntryPluralsFollowGettextsDefault) {
    const Table table(write("strings.hsh", TableWriter().add("IDS_FILES", "%d file").add("IDS_FILES[1]", "%d files")));
    EXPECT_FALSE(table.loaded());  // cannot be told from a missing table but by its texts
    EXPECT_EQ(table.plural("IDS_FILES", 1), "%d file");
    EXPECT_EQ(table.plural("IDS_FILES", 0), "%d files");
    EXPECT_EQ(table.plural("IDS_FILES", 2), "%d files");
}

// The table's own rule holds over its language's; one that does not read leaves the language's,
// and a count the rule divides by zero for, or gives no form for, takes form 0.
TEST_F(TableTest, PluralFollowsTheTablesOwnRuleWhereItReads) {
    int tables = 0;  // each its own file: a table mapped on Windows cannot be replaced
    const auto withRule = [&](const char* rule) {
        const std::string name = "own" + std::to_string(tables++) + ".hsh";
        // The added form 3 has a text of its own, so a result shows whether the table's rule or
        // Czech's three forms chose it.
        return Table(write(name, czech().add("IDS_FILES[3]", "%d soubor\xf9!").add("LS_PLURALFORMS", rule)));
    };
    // n % 1 is 0 for every whole number, so the third condition never holds here: 5 fails the
    // first two and ends at form 3.
    const Table fourForms = withRule("nplurals=4; plural=(n == 1 && n % 1 == 0) ? 0 : (n >= 2 && n <= 4 && n % 1 == 0) ? 1: "
                                     "(n % 1 != 0 ) ? 2 : 3;");
    ASSERT_NE(fourForms.rule().own(), nullptr);
    EXPECT_EQ(fourForms.rule().forms(), 4);
    EXPECT_EQ(fourForms.plural("IDS_FILES", 1), "%d soubor");
    EXPECT_EQ(fourForms.plural("IDS_FILES", 3), "%d soubory");
    EXPECT_EQ(fourForms.plural("IDS_FILES", 5), "%d soubor\xf9!");  // form 3, not the fraction form 2

    for (const char* unreadable : {"nplurals=4; plural=n +;", "nplurals=0; plural=0;", "plural=n != 1;", ""}) {
        const Table table = withRule(unreadable);
        EXPECT_EQ(table.rule().own(), nullptr) << unreadable;
        EXPECT_EQ(table.plural("IDS_FILES", 5), "%d soubor\xf9") << unreadable;  // Czech's form 2
    }

    const Table dividing = withRule("nplurals=4; plural=12 / (n - 3) % 4;");
    EXPECT_EQ(dividing.plural("IDS_FILES", 3), "%d soubor");   // 12 / 0: form 0
    EXPECT_EQ(dividing.plural("IDS_FILES", 7), "%d soubor\xf9!");  // 12 / 4 = 3
    // The table does hold IDS_FILES[2] and IDS_FILES[3], so without the check against nplurals the
    // counts 2 and 3 would find those texts.
    const Table beyond = withRule("nplurals=2; plural=n;");
    EXPECT_EQ(beyond.plural("IDS_FILES", 1), "%d soubory");
    EXPECT_EQ(beyond.plural("IDS_FILES", 2), "%d soubor");  // no form 2: form 0
    EXPECT_EQ(beyond.plural("IDS_FILES", 3), "%d soubor");
}

TEST(PluralKeys, FormsFollowTheKeyConvention) {
    using hshtab::plural::formKey;
    using hshtab::plural::formOfKey;
    EXPECT_EQ(formKey("IDS_FILES", 0), "IDS_FILES");
    EXPECT_EQ(formKey("IDS_FILES", 2), "IDS_FILES[2]");
    // A suffix counts only at the end of a non-empty base, as one or two digits without a leading
    // zero; otherwise the whole key is the base, with form 0. "[0]" is refused as well, since form
    // 0 is written without a suffix.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"IDS_FILES[1]", "IDS_FILES", 1}, {"IDS_FILES[12]", "IDS_FILES", 12}, {"IDS_FILES", "IDS_FILES", 0},
        {"IDS_FILES[0]", "IDS_FILES[0]", 0}, {"IDS_FILES[01]", "IDS_FILES[01]", 0}, {"IDS_FILES[]", "IDS_FILES[]", 0},
        {"IDS_FILES[x]", "IDS_FILES[x]", 0}, {"IDS_FILES[100]", "IDS_FILES[100]", 0}, {"[1]", "[1]", 0},
        {"IDS_[1]X", "IDS_[1]X", 0},
    };
    for (const auto& [key, base, form] : cases) {
        const auto parsed = formOfKey(key);
        EXPECT_EQ(parsed.base, base) << key;
        EXPECT_EQ(parsed.form, form) << key;
    }
}

}  // namespace
