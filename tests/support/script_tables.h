// Tables in six scripts and code pages, with the Unicode text each of their entries stands
// for: the fixtures of the tests that show texts in windows, toolkits and logs. The bytes were
// made by glibc's iconv from the UTF-8 texts.
#pragma once

#include <string>
#include <vector>

#include "support/table_writer.h"

namespace hshtab::testing {

struct ScriptText {
    const char* key;
    const char* bytes;  // in the table's code page
    const char* utf8;   // what they stand for
};

struct ScriptTable {
    const char* name;      // the table's language, as its file is named
    const char* language;  // LS_USPRIMARYLANGUAGE
    const char* declared;  // LS_CODEPAGE, or null
    int codePage;          // the one the rule gives
    std::vector<ScriptText> texts;

    TableWriter writer() const {
        TableWriter table;
        table.add("LS_USPRIMARYLANGUAGE", language);
        if (declared) table.add("LS_CODEPAGE", declared);
        for (const auto& text : texts) table.add(text.key, text.bytes);
        return table;
    }
};

// IDS_TITLE, IDS_OK and IDS_CANCEL of each, and IDS_LABEL, a text outside code page 1252.
inline const std::vector<ScriptTable>& scriptTables() {
    static const std::vector<ScriptTable> tables = {
        {"cs", "0x05", nullptr, 1250,
         {{"IDS_TITLE", "Nastaven\xed", "Nastavení"},
          {"IDS_OK", "OK", "OK"},
          {"IDS_CANCEL", "Storno", "Storno"},
          {"IDS_LABEL", "Z\xf9stat p\xf8ihl\xe1\x9a" "en", "Zůstat přihlášen"}}},
        {"ru", "0x19", nullptr, 1251,
         {{"IDS_TITLE", "\xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe8", "Настройки"},
          {"IDS_OK", "OK", "OK"},
          {"IDS_CANCEL", "\xce\xf2\xec\xe5\xed\xe0", "Отмена"},
          {"IDS_LABEL", "\xce\xf2\xec\xe5\xed\xe0", "Отмена"}}},
        {"ja", "0x11", nullptr, 932,
         {{"IDS_TITLE", "\x90\xdd\x92\xe8", "設定"},
          {"IDS_OK", "OK", "OK"},
          {"IDS_CANCEL", "\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b", "キャンセル"},
          {"IDS_LABEL", "\x90\xdd\x92\xe8", "設定"}}},
        // Windows' language 0x04 is Simplified Chinese (936): only the declaration makes it Big5.
        {"zh_TW", "0x04", "950", 950,
         {{"IDS_TITLE", "\xb3\x5d\xa9\x77", "設定"},
          {"IDS_OK", "OK", "OK"},
          {"IDS_CANCEL", "\xa8\xfa\xae\xf8", "取消"},
          {"IDS_LABEL", "\xb3\x5d\xa9\x77", "設定"}}},
        {"ar", "0x01", nullptr, 1256,
         {{"IDS_TITLE", "\xc7\xe1\xc5\xda\xcf\xc7\xcf\xc7\xca", "الإعدادات"},
          {"IDS_OK", "\xe3\xe6\xc7\xdd\xde", "موافق"},
          {"IDS_CANCEL", "\xc5\xe1\xdb\xc7\xc1", "إلغاء"},
          {"IDS_LABEL", "\xc5\xe1\xdb\xc7\xc1", "إلغاء"}}},
        // Windows gives Hindi no ANSI code page: its tables are UTF-8.
        {"hi", "0x39", "65001", 65001,
         {{"IDS_TITLE", "सेटिंग्स", "सेटिंग्स"},
          {"IDS_OK", "ठीक", "ठीक"},
          {"IDS_CANCEL", "रद्द करें", "रद्द करें"},
          {"IDS_LABEL", "रद्द करें", "रद्द करें"}}},
    };
    return tables;
}

}  // namespace hshtab::testing
