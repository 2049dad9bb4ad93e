// Code pages of languages, held against what the code pages themselves can hold (the
// platform's conversion: iconv, or Windows' own tables): each language's real text is held by
// its tables' code page, and a language given UTF-8 is one no ANSI code page can write. The
// rows themselves are held against Windows' locale data in win32/locale_data_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "hshtab_code_page.hpp"
#include "language/charset.h"
#include "language/code_pages.h"
#include "language/language_codes.h"
#include "platform/code_page.h"

namespace hshtab::language {
namespace {

struct Sample {
    const char* code;
    const char* text;  // UTF-8
};

// Interface texts as translations of common programs write them (Vietnamese in letters that
// code page 1258 holds precomposed, as Windows converts without decomposing).
constexpr Sample kSamples[] = {
    {"ja", "設定を保存しますか?"}, {"zh", "设置已保存"},          {"ko", "설정 저장"},
    {"ru", "Сохранить изменения"},  {"uk", "Зберегти зміни"},       {"bg", "Запазване на промените"},
    {"ar", "حفظ التغييرات"},        {"fa", "باز کردن"},        {"he", "שמור שינויים"},
    {"cs", "Zůstat přihlášen"},     {"pl", "Zamknij okno główne"},        {"hu", "Fájl megnyitása előnézetben"},
    {"el", "Αποθήκευση αλλαγών"},   {"tr", "Değişiklikleri kaydet"}, {"lt", "Įrašyti pakeitimus"},
    {"vi", "Lưu và đóng"},         {"th", "บันทึกการเปลี่ยนแปลง"}, {"de", "Änderungen übernehmen"},
    {"br", "Enrollañ ar c'hemmoù"}, {"gd", "Sàbhail na h-atharraichean"}, {"tk", "Üýtgeşmeleri ýatda sakla"},
};
// Windows gives Upper and Lower Sorbian and Igbo 1252, which lacks their ě, ł, ć and ị, ọ, ụ:
// their sources declare hshtab: code-page 65001 (or 1250 for Sorbian).

// Languages of a script no ANSI code page holds.
constexpr Sample kUnicodeOnly[] = {
    {"hi", "परिवर्तन सहेजें"},  {"bn", "পরিবর্তন সংরক্ষণ করুন"}, {"ta", "மாற்றங்களைச் சேமி"},
    {"te", "మార్పులను సేవ్ చేయి"}, {"kn", "ಬದಲಾವಣೆಗಳನ್ನು ಉಳಿಸಿ"},   {"ml", "മാറ്റങ്ങൾ സംരക്ഷിക്കുക"},
    {"mr", "बदल जतन करा"},       {"pa", "ਤਬਦੀਲੀਆਂ ਸੰਭਾਲੋ"},       {"ne", "परिवर्तनहरू बचत गर्नुहोस्"},
    {"si", "වෙනස්කම් සුරකින්න"},  {"am", "ለውጦችን አስቀምጥ"},        {"km", "រក្សាទុកការផ្លាស់ប្ដូរ"},
    {"my", "ပြောင်းလဲမှုများကို သိမ်းဆည်းပါ"}, {"hy", "Պահպանել փոփոխությունները"}, {"ka", "ცვლილებების შენახვა"},
};

constexpr int kAnsiCodePages[] = {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

bool holds(int codePage, const std::string& text) {
    const platform::CodePageConverter converter(codePage, platform::CodePageConverter::Direction::fromUtf8);
    std::string out;
    if (!converter.status().isOk() || !converter.convert(text, out)) return false;
    // A conversion is trusted only when it reads back as the same text.
    const platform::CodePageConverter back(codePage, platform::CodePageConverter::Direction::toUtf8);
    std::string again;
    return back.convert(out, again) && again == text;
}

int codePageOfCode(const char* code) {
    const auto primary = primaryLanguageOfCode(code);
    return primary ? code_page::ofLanguage(*primary) : -1;
}

TEST(CodePages, EachLanguagesTextFitsItsCodePage) {
    for (const auto& sample : kSamples) {
        const int codePage = codePageOfCode(sample.code);
        EXPECT_NE(codePage, code_page::kUtf8) << sample.code;
        EXPECT_TRUE(codePage > 0 && holds(codePage, sample.text)) << sample.code << " " << codePage;
        if (codePage != 1252) {
            EXPECT_FALSE(holds(1252, sample.text)) << sample.code;  // the sample needs its code page
        }
    }
}

TEST(CodePages, LanguagesNoAnsiCodePageHoldsAreUtf8) {
    for (const auto& sample : kUnicodeOnly) {
        EXPECT_EQ(codePageOfCode(sample.code), code_page::kUtf8) << sample.code;
        for (const int codePage : kAnsiCodePages) EXPECT_FALSE(holds(codePage, sample.text)) << sample.code << " " << codePage;
    }
}

TEST(CodePages, NumbersOfNoLanguageHaveNone) {
    for (const int number : {0, -1, 0x3FF, 0x405, 0x1000}) EXPECT_EQ(code_page::ofLanguage(number), 0) << number;
}

// Every language the character-set table has a row for is drawn in its own code page, but for
// the two Cyrillic languages it files as East European and Serbo-Croatian, filed as Russian
// though its default sublanguage (Croatian) is Latin.
TEST(CodePages, WhereTheCharacterSetTableDisagrees) {
    for (int language = 1; language < 0x100; ++language) {
        const int codePage = code_page::ofLanguage(language);
        const int drawn = codePageForCharset(charsetForPrimaryLanguage(language));
        const bool disagrees = codePage != 0 && codePage != drawn && charsetForPrimaryLanguage(language) != 0;
        EXPECT_EQ(disagrees, language == 0x22 || language == 0x23 || language == 0x1A) << language;
    }
}

}  // namespace
}  // namespace hshtab::language
