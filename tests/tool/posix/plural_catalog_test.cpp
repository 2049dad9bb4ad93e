// Catalogs with the plural rules translators' platforms write, held against gettext itself:
// each compiled by msgfmt and read by glibc's dcngettext, and imported, built and read
// through the C++ interface, which must pick the same form for every count; the translation
// then reviewed, exported, compiled and imported again into the same table.
#include <gtest/gtest.h>

#include <libintl.h>
#include <clocale>

#include <filesystem>
#include <string>
#include <vector>

#include "hshtab.hpp"
#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

const char* const kMsgfmt = "/usr/bin/msgfmt";

struct Header {
    const char* language;
    const char* pluralForms;   // as the catalogs of the platforms write it
    std::vector<int> bare;     // forms written without the count, as real catalogs leave it out
};

// Plural-Forms of translators' catalogs (python3-django's, msginit's, the platforms' 3-form
// Romance headers).
const Header kHeaders[] = {
    {"cs", "nplurals=4; plural=(n == 1 && n % 1 == 0) ? 0 : (n >= 2 && n <= 4 && n % 1 == 0) ? 1: (n % 1 != 0 ) ? 2 : 3;", {0}},
    {"sk", "nplurals=4; plural=(n % 1 == 0 && n == 1 ? 0 : n % 1 == 0 && n >= 2 && n <= 4 ? 1 : n % 1 != 0 ? 2: 3);", {}},
    {"lt", "nplurals=4; plural=(n % 10 == 1 && (n % 100 > 19 || n % 100 < 11) ? 0 : (n % 10 >= 2 && n % 10 <=9) && "
           "(n % 100 > 19 || n % 100 < 11) ? 1 : n % 1 != 0 ? 2: 3);", {}},
    {"ru", "nplurals=4; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<12 || n%100>14) ? 1 : n%10==0 || "
           "(n%10>=5 && n%10<=9) || (n%100>=11 && n%100<=14)? 2 : 3);", {}},
    {"uk", "nplurals=4; plural=(n % 1 == 0 && n % 10 == 1 && n % 100 != 11 ? 0 : n % 1 == 0 && n % 10 >= 2 && n % 10 <= 4 && "
           "(n % 100 < 12 || n % 100 > 14) ? 1 : n % 1 == 0 && (n % 10 ==0 || (n % 10 >=5 && n % 10 <=9) || "
           "(n % 100 >=11 && n % 100 <=14 )) ? 2: 3);", {}},
    {"pl", "nplurals=4; plural=(n==1 ? 0 : (n%10>=2 && n%10<=4) && (n%100<12 || n%100>14) ? 1 : n!=1 && (n%10>=0 && "
           "n%10<=1) || (n%10>=5 && n%10<=9) || (n%100>=12 && n%100<=14) ? 2 : 3);", {0}},
    {"ru", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);", {}},
    {"he", "nplurals=4; plural=(n == 1 && n % 1 == 0) ? 0 : (n == 2 && n % 1 == 0) ? 1: (n % 10 == 0 && n % 1 == 0 && n > 10) ? 2 : 3;",
     {0, 1}},
    {"ga", "nplurals=5; plural=(n==1 ? 0 : n==2 ? 1 : n<7 ? 2 : n<11 ? 3 : 4);", {0, 1}},
    {"ar", "nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 && n%100<=99 ? 4 : 5;",
     {0, 1, 2}},
    {"cy", "nplurals=4; plural=(n==1) ? 0 : (n==2) ? 1 : (n != 8 && n != 11) ? 2 : 3;", {0}},
    {"ro", "nplurals=3; plural=(n==1?0:(((n%100>19)||((n%100==0)&&(n!=0)))?2:1));", {0}},
    {"es", "nplurals=3; plural=n == 1 ? 0 : n != 0 && n % 1000000 == 0 ? 1 : 2;", {0}},
    {"fr", "nplurals=3; plural=(n == 0 || n == 1) ? 0 : n != 0 && n % 1000000 == 0 ? 1 : 2;", {}},
    {"it", "nplurals=3; plural=n == 1 ? 0 : n != 0 && n % 1000000 == 0 ? 1 : 2;", {}},
    {"pt", "nplurals=3; plural=(n == 0 || n == 1) ? 0 : n != 0 && n % 1000000 == 0 ? 1 : 2;", {}},
    {"pt", "nplurals=2; plural=(n > 1);", {}},
    {"tr", "nplurals=2; plural=(n > 1);", {}},
    {"hi", "nplurals=2; plural=(n != 1);", {}},
    {"hy", "nplurals=2; plural=(n != 1);", {}},
    {"ky", "nplurals=1; plural=0;", {}},
    {"uz", "nplurals=1; plural=0;", {}},
};

std::vector<unsigned long long> counts() {
    std::vector<unsigned long long> all;
    for (unsigned long long n = 0; n <= 1000; ++n) all.push_back(n);
    for (unsigned long long n : {1000000ull, 2000000ull, 1ull << 31, (1ull << 32) + 1, 1000000000001ull, ~0ull})
        all.push_back(n);
    return all;
}

bool isBare(const Header& header, int form) {
    for (int bare : header.bare)
        if (bare == form) return true;
    return false;
}

std::string formText(const Header& header, int form) {
    return (isBare(header, form) ? "F" : "%d F") + std::to_string(form);
}

class PluralCatalogs : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kMsgfmt)) GTEST_SKIP() << "gettext's msgfmt is not installed";
        ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
        writeFile(base, "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_N=%d file\n$$IDS_N[1]=%d files\n");
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    // The PO file a translator's tool writes for the base, with `header`'s rule and forms.
    std::string catalog(const Header& header) const {
        const int forms = plural::OwnRule::read(header.pluralForms)->forms();
        std::string po = std::string("msgid \"\"\nmsgstr \"\"\n\"Language: ") + header.language +
                         "\\n\"\n\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                         "\"Content-Transfer-Encoding: 8bit\\n\"\n\"Plural-Forms: " + header.pluralForms + "\\n\"\n\n"
                         "#, c-format\nmsgctxt \"IDS_N\"\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n";
        for (int form = 0; form < forms; ++form)
            po += "msgstr[" + std::to_string(form) + "] \"" + formText(header, form) + "\"\n";
        return po;
    }

    // Compiles `po` with msgfmt -c as the domain `domain`; gettext then reads it.
    void compile(const std::string& po, const std::string& domain) {
        const auto folder = dir.path() / "C.UTF-8" / "LC_MESSAGES";
        std::filesystem::create_directories(folder);
        const auto run = runProcess(kMsgfmt, {"-c", "-o", (folder / (domain + ".mo")).string(), po});
        ASSERT_EQ(run.status, 0) << run.err;
        bindtextdomain(domain.c_str(), dir.path().string().c_str());
    }

    // Imports `po` and builds its table; the source written is returned.
    std::string importAndBuild(const std::string& po, const std::string& source, const std::string& table) {
        const auto imported = hshtab({"po", "import", "--codepage", "65001", po, source});
        EXPECT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.err, "");
        const auto built = hshtab({"build", source, table});
        EXPECT_EQ(built.status, 0) << built.err;
        const auto bytes = readFile(source);
        return {bytes.begin(), bytes.end()};
    }

    TempDir dir;
    const std::string base = dir.file("strings.txt");
};

TEST_F(PluralCatalogs, ATableFromTheCatalogPicksAsDngettextForEveryCount) {
    int index = 0;
    for (const auto& header : kHeaders) {
        SCOPED_TRACE(std::string(header.language) + ": " + header.pluralForms);
        const std::string domain = "d" + std::to_string(index++);
        const std::string po = dir.file(domain + ".po"), source = dir.file(domain + ".txt"), table = dir.file(domain + ".hsh");
        writeFile(po, catalog(header));
        compile(po, domain);
        const std::string written = importAndBuild(po, source, table);
        const Table opened(table);
        ASSERT_TRUE(opened.loaded());
        // The header line is kept unless the rule is the language's own.
        const bool ownRule = written.find("hshtab: plural-forms ") != std::string::npos;
        EXPECT_EQ(ownRule, opened.rule().own() != nullptr);
        if (ownRule) EXPECT_EQ(opened.rule().expression(), header.pluralForms);
        int differences = 0;
        for (const auto n : counts()) {
            const std::string expected = dcngettext(domain.c_str(), "IDS_N\004%d file", "%d files", (unsigned long)n, LC_MESSAGES);
            const std::string_view ours = opened.plural("IDS_N", n);
            if (ours != expected && ++differences <= 3) ADD_FAILURE() << "n=" << n << ": " << ours << ", gettext " << expected;
        }
    }
}

// The translation passes its review by its own rule, and export, msgfmt -c and import give
// the table it was built into byte for byte.
TEST_F(PluralCatalogs, ReviewAndRoundTripKeepEveryForm) {
    int index = 0;
    for (const auto& header : kHeaders) {
        SCOPED_TRACE(std::string(header.language) + ": " + header.pluralForms);
        const std::string name = "r" + std::to_string(index++);
        const std::string po = dir.file(name + ".po"), source = dir.file(name + ".txt"), table = dir.file(name + ".hsh");
        writeFile(po, catalog(header));
        importAndBuild(po, source, table);
        for (const auto& translation : {source, table}) {
            const auto review = hshtab({"check", "--against", base, translation});
            EXPECT_EQ(review.status, 0) << review.err;
            // A language entry may draw a warning of its character set, which the library's table gives.
            EXPECT_EQ(review.err.find("plural"), std::string::npos) << review.err;
            EXPECT_EQ(review.err.find("format"), std::string::npos) << review.err;
        }
        const std::string exported = dir.file(name + ".back.po");
        const auto run = hshtab({"po", "export", "--codepage", "65001", base, source, exported});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        compile(exported, name + "_back");
        const std::string again = dir.file(name + ".back.hsh");
        importAndBuild(exported, dir.file(name + ".back.txt"), again);
        EXPECT_EQ(readFile(again), readFile(table));
    }
}

}  // namespace
}  // namespace hshtab::testing
