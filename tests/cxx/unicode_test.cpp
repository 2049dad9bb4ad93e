// hshtab::Table's texts in Unicode: codePage(), utf8(), wide() and their plural forms, from
// tables in five code pages, with the bytes that are no character there.
#include <gtest/gtest.h>

#include <string>

#include "hshtab.hpp"
#include "support/script_tables.h"
#include "support/table_writer.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

using hshtab::Table;
using hshtab::testing::scriptTables;
using hshtab::testing::TableWriter;
using hshtab::testing::TempDir;

// Tables are written in several code pages and read back through Table's Unicode getters, and the
// results are compared with UTF-8 literals and, on Windows, with the system's own conversion. The
// fixture's open() writes each table to a new file and returns it opened, so loops can call it
// freely. The bytes of a stored text go through the code page that the table's entries select, and
// malformed ones turn into U+FFFD, the constant below. Keys that are not stored skip that
// conversion.
const std::string kReplacement = "\xEF\xBF\xBD";

#if defined(_WIN32)
// The system's own reading of UTF-8, the reference for wide().
std::wstring systemWide(const std::string& utf8) {
    // One UTF-16 unit for each UTF-8 byte is always enough: a four-byte character needs only two
    // units. The count the call returns then trims the string.
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(std::size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), int(wide.size()))));
    return wide;
}
#endif

class UnicodeTest : public ::testing::Test {
protected:
    Table open(const TableWriter& writer) {
        // The counter gives each table a file of its own, so one that is still open is never
        // written over.
        const auto path = dir.file("t" + std::to_string(++count) + ".hsh");
        writer.writeTo(path);
        return Table(path);
    }

    TempDir dir;
    int count = 0;
};

TEST_F(UnicodeTest, GivesEveryScriptInUtf8AndUtf16WhateverTheProcessCodePage) {
    for (const auto& script : scriptTables()) {
        SCOPED_TRACE(script.name);
        const Table table = open(script.writer());
        EXPECT_EQ(table.codePage(), script.codePage);
        for (const auto& text : script.texts) {
            EXPECT_EQ(table.utf8(text.key), text.utf8) << text.key;
            // The plural path must convert the same bytes to the same text; count 1 leads to the
            // plain entry.
            EXPECT_EQ(table.pluralUtf8(text.key, 1), text.utf8) << text.key;
#if defined(_WIN32)
            EXPECT_EQ(table.wide(text.key), systemWide(text.utf8)) << text.key;
            EXPECT_EQ(table.pluralWide(std::string(text.key), 1), systemWide(text.utf8)) << text.key;
#endif
        }
    }
}

TEST_F(UnicodeTest, CodePageFollowsTheOneRule) {
    // A declared code page that reads as a number wins over the language. "12x" does not, so
    // language 0x05 still gives 1250; language 0x3FF implies no code page, which leaves the
    // process's.
    struct Case {
        const char* language;  // null: no entry
        const char* declared;
        int codePage;          // 0: the process's
    } cases[] = {
        {"0x05", nullptr, 1250}, {"5", nullptr, 1250},  {"0x04", "950", 950}, {"0x09", "65001", 65001},
        {nullptr, "1251", 1251}, {"0x05", "12x", 1250}, {nullptr, nullptr, 0}, {"0x3FF", nullptr, 0},
    };
    for (const auto& c : cases) {
        TableWriter writer;
        writer.add("IDS_OK", "OK");
        if (c.language) writer.add("LS_USPRIMARYLANGUAGE", c.language);
        if (c.declared) writer.add("LS_CODEPAGE", c.declared);
        const Table table = open(writer);
        EXPECT_EQ(table.codePage(), c.codePage ? c.codePage : Table::processCodePage())
            << (c.language ? c.language : "-") << " " << (c.declared ? c.declared : "-");
    }
    // A Table that holds no set has no entries to consult, so it reports the process's code page.
    EXPECT_EQ(Table().codePage(), Table::processCodePage());
#if !defined(_WIN32)
    EXPECT_EQ(Table::processCodePage(), 65001);
#endif
}

TEST_F(UnicodeTest, BytesThatAreNoCharacterBecomeReplacementCharacters) {
    // Some literals are split, as in "\x82\x20" "a", because a hexadecimal escape takes every hex
    // digit after it and would swallow the letter. In that case only the lead byte is replaced;
    // the space after it is kept as a character.
    struct Case {
        const char* codePage;
        const char* bytes;
        std::string utf8;
    } cases[] = {
        {"932", "OK\x82", "OK" + kReplacement},                         // a lone lead byte at the end
        {"932", "\x82\x20" "a", kReplacement + " a"},                   // a lead byte before no trail byte
        {"950", "\xb3\x5d\xa4", "設" + kReplacement},
        {"65001", "a\xC3(", "a" + kReplacement + "("},
        // Unicode's example of maximal parts: F1 80 80, E1 80, C2, 80, 80, BF each give one.
        {"65001", "a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d",
         "a" + kReplacement + kReplacement + kReplacement + "b" + kReplacement + "c" + kReplacement +
             kReplacement + "d"},
        {"65001", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},  // a surrogate
        {"65001", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
        {"65001", "\xEF\xBF\xBD\xF0\x9F\x98\x80", kReplacement + "\xF0\x9F\x98\x80"},  // well formed
    };
    for (const auto& c : cases) {
        const Table table = open(TableWriter().add("LS_CODEPAGE", c.codePage).add("IDS_X", c.bytes));
        EXPECT_EQ(table.utf8("IDS_X"), c.utf8) << c.codePage << " " << c.bytes;
#if defined(_WIN32)
        EXPECT_EQ(table.wide("IDS_X"), systemWide(c.utf8)) << c.codePage;
#endif
    }
}

// Every one- and two-byte text of each double-byte code page and of UTF-8 converts to
// well-formed UTF-8, never more than one character for each byte.
TEST_F(UnicodeTest, EveryShortSequenceGivesWellFormedUtf8) {
    for (const int codePage : {932, 950, 65001}) {
        for (int first = 1; first < 256; ++first)
            for (int second = 0; second < 256; second += first < 0x80 ? 255 : 1) {
                std::string bytes(1, char(first));
                if (second) bytes += char(second);
                const std::string out = hshtab::unicode::toUtf8(codePage, bytes);
                ASSERT_TRUE(hshtab::unicode::isUtf8(out)) << codePage << " " << first << " " << second;
                ASSERT_FALSE(out.empty());
                // Three bytes is the size of U+FFFD and the most one input byte may become: in 932
                // the single byte 0xB6 is a half-width katakana, EF BD B6. Four-byte UTF-8
                // characters already take four input bytes.
                ASSERT_LE(out.size(), 3 * bytes.size());
            }
    }
}

TEST_F(UnicodeTest, KeysNotStoredComeBackAsGiven) {
    const Table table = open(scriptTables()[1].writer());  // Russian, 1251
    EXPECT_EQ(table.utf8("IDS_MISSING"), "IDS_MISSING");
    EXPECT_EQ(table.utf8("Přihlášen"), "Přihlášen");  // a UTF-8 key is not read as 1251
    EXPECT_EQ(table.pluralUtf8("IDS_MISSING", 5), "IDS_MISSING");
    // A null key gives an empty string here, as an owned string has no null state, unlike the view
    // from text().
    EXPECT_EQ(table.utf8(nullptr), "");
    EXPECT_EQ(Table().utf8("IDS_OK"), "IDS_OK");
}

TEST_F(UnicodeTest, PluralFormsComeInUnicodeToo) {
    // No code page is declared, so 1251 has to follow from language 0x19. The counts 1, 3 and 5
    // reach forms 0, 1 and 2 of the Russian rule.
    const Table table = open(TableWriter()
                                 .add("LS_USPRIMARYLANGUAGE", "0x19")
                                 .add("IDS_FILES", "%d \xf4\xe0\xe9\xeb")
                                 .add("IDS_FILES[1]", "%d \xf4\xe0\xe9\xeb\xe0")
                                 .add("IDS_FILES[2]", "%d \xf4\xe0\xe9\xeb\xee\xe2"));
    EXPECT_EQ(table.pluralUtf8("IDS_FILES", 1), "%d файл");
    EXPECT_EQ(table.pluralUtf8("IDS_FILES", 3), "%d файла");
    EXPECT_EQ(table.pluralUtf8(std::string("IDS_FILES"), 5), "%d файлов");
#if defined(_WIN32)
    EXPECT_EQ(table.pluralWide("IDS_FILES", 5), L"%d \x0444\x0430\x0439\x043B\x043E\x0432");
#endif
}

TEST_F(UnicodeTest, TemporaryTablesStillGiveOwnedTexts) {
    const auto path = dir.file("cs.hsh");
    scriptTables()[0].writer().writeTo(path);
    // The Table is a temporary that ends with this statement, so the text must not depend on the
    // mapping for longer than that.
    EXPECT_EQ(Table(path).utf8("IDS_TITLE"), "Nastavení");
}

}  // namespace
