// The plural rules held against gettext's own: each rule's expression compiled by msgfmt and
// evaluated by glibc's ngettext, and each language's rule against the Plural-Forms msginit
// writes for it.
#include <gtest/gtest.h>

#include <libintl.h>
#include <clocale>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "hshtab_plural.hpp"
#include "support/process.h"
#include "support/test_files.h"

namespace {

namespace plural = hshtab::plural;
using hshtab::testing::runProcess;
using hshtab::testing::TempDir;
using hshtab::testing::writeFile;

const char* const kMsgfmt = "/usr/bin/msgfmt";
const char* const kMsginit = "/usr/bin/msginit";

std::vector<unsigned long long> counts() {
    std::vector<unsigned long long> all;
    for (unsigned long long n = 0; n <= 1200; ++n) all.push_back(n);
    for (unsigned long long n : {1000000ull, 1000001ull, 2000000ull, 4294967297ull, 10000000000ull}) all.push_back(n);
    return all;
}

// Compiles a catalog whose one plural message has "F<i>" as form i, under `expression`, and
// binds it as `domain` in the C.UTF-8 locale.
class GettextCatalog {
public:
    GettextCatalog(const TempDir& dir, const std::string& domain, const std::string& expression, int forms,
                   bool checked = true)
        : domain_(domain) {
        std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\nPlural-Forms: " +
                         expression + "\\n\"\n\nmsgid \"one\"\nmsgid_plural \"other\"\n";
        for (int form = 0; form < forms; ++form)
            po += "msgstr[" + std::to_string(form) + "] \"F" + std::to_string(form) + "\"\n";
        const auto folder = dir.path() / "C.UTF-8" / "LC_MESSAGES";
        std::filesystem::create_directories(folder);
        writeFile(dir.file(domain + ".po"), po);
        const std::string mo = (folder / (domain + ".mo")).string();
        status_ = runProcess(kMsgfmt, checked ? std::vector<std::string>{"-c", "-o", mo, dir.file(domain + ".po")}
                                              : std::vector<std::string>{"-o", mo, dir.file(domain + ".po")})
                      .status;
        bindtextdomain(domain.c_str(), dir.path().string().c_str());
    }
    bool compiled() const { return status_ == 0; }

    // The form gettext chooses for n; -1 when it gave something else than a form.
    int formFor(unsigned long long n) const {
        const std::string text = dcngettext(domain_.c_str(), "one", "other", (unsigned long)n, LC_MESSAGES);
        return text.size() >= 2 && text[0] == 'F' ? std::stoi(text.substr(1)) : -1;
    }

private:
    std::string domain_;
    int status_ = -1;
};

class PluralReference : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kMsgfmt) || !std::filesystem::exists(kMsginit))
            GTEST_SKIP() << "gettext's msgfmt and msginit are not installed";
        ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    void expectSameForms(const GettextCatalog& catalog, const plural::Rule& rule, const std::string& what) {
        int differences = 0;
        for (auto n : counts()) {
            const int ours = rule.choose(n);
            EXPECT_TRUE(ours >= 0 && ours < rule.forms) << what << " n=" << n;
            if (ours != catalog.formFor(n) && ++differences <= 3)
                ADD_FAILURE() << what << ": n=" << n << " gives form " << ours << ", gettext " << catalog.formFor(n);
        }
    }

    TempDir dir;
};

// Every rule a language has: our evaluation is gettext's evaluation of the expression we write.
TEST_F(PluralReference, EachRuleChoosesAsGettextEvaluatesItsExpression) {
    std::set<const plural::Rule*> rules{&plural::ruleOf(std::nullopt)};
    for (const auto& row : plural::detail::kLanguages) rules.insert(row.rule);
    int index = 0;
    for (const auto* rule : rules) {
        const GettextCatalog catalog(dir, "rule" + std::to_string(index++), rule->expression, rule->forms);
        ASSERT_TRUE(catalog.compiled()) << rule->expression;
        expectSameForms(catalog, *rule, rule->expression);
    }
}

struct Language {
    const char* code;
    int primaryLanguage;
};

// msginit's Plural-Forms of `code` for a template with one plural message; empty when it knows none.
std::string msginitPluralForms(const TempDir& dir, const std::string& code) {
    writeFile(dir.file("t.pot"), "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                 "msgid \"one\"\nmsgid_plural \"other\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n");
    const auto po = dir.file(code + ".po");
    if (runProcess(kMsginit, {"--no-translator", "--no-wrap", "-l", code, "-i", dir.file("t.pot"), "-o", po}).status != 0)
        return {};
    const auto bytes = hshtab::testing::readFile(po);
    const std::string text(bytes.begin(), bytes.end());
    const auto start = text.find("Plural-Forms: ");
    if (start == std::string::npos) return {};
    const auto end = text.find("\\n", start);
    return text.substr(start + 14, end - start - 14);
}

// Where gettext's msginit knows a language, its rule and ours give every count the same form.
TEST_F(PluralReference, EachLanguageChoosesAsMsginitsPluralForms) {
    const Language languages[] = {
        {"bg", 0x02}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0a},
        {"fi", 0x0b}, {"fr", 0x0c}, {"he", 0x0d}, {"hu", 0x0e}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
        {"nl", 0x13}, {"nb", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1a},
        {"sr", 0x1a}, {"sk", 0x1b}, {"sv", 0x1d}, {"tr", 0x1f}, {"uk", 0x22}, {"be", 0x23}, {"sl", 0x24},
        {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"vi", 0x2a}, {"fo", 0x38}, {"ga", 0x3c},
    };
    for (const auto& language : languages) {
        const std::string expression = msginitPluralForms(dir, language.code);
        ASSERT_NE(expression.find("nplurals="), std::string::npos) << language.code << ": " << expression;
        const auto& rule = plural::ruleOf(language.primaryLanguage);
        EXPECT_EQ(expression.substr(0, 11), std::string(rule.expression).substr(0, 11)) << language.code;
        const GettextCatalog catalog(dir, std::string("msginit_") + language.code, expression, rule.forms);
        ASSERT_TRUE(catalog.compiled()) << language.code << ": " << expression;
        expectSameForms(catalog, rule, language.code);
    }
}

// A rule read from a catalog evaluates as gettext evaluates it: precedence, associativity,
// unsigned 64-bit arithmetic that wraps, numbers that overflow, blanks, and a value of
// nplurals or more, which gives form 0. msgfmt compiles them unchecked, as a catalog of its
// own would carry them.
TEST_F(PluralReference, OwnRulesEvaluateAsGettextDoes) {
    const char* const expressions[] = {
        "n - 5 > 3",
        "!n + 1",
        "!n == 0",
        "n % 7 ? n % 3 : n % 5",
        "1 ? 2 : 3 ? 4 : 5",
        "n > 5 ? n < 10 ? 1 : 2 : 3",
        "n || 0 && 0",
        "n - 1 - 1",
        "n / 2 / 2 % 4",
        "(n + 18446744073709551615) % 4",
        "18446744073709551621 % 5 + n % 2",
        "n<3 == n>1",
        "5 - n % 3 * 2",
        "  n\t%  4  ",
        "n%3==0 && n%2 ? 1 : 2",
        "n * 4294967296 % 9",
        "n >= 2 ? n <= 4 : n != 0 == 1 + 1",
        "((((n))))%10!=1",
        "n%100/10==1 ? 7 : n%10",
    };
    int index = 0;
    for (const char* expression : expressions) {
        const std::string header = std::string("nplurals=8; plural=") + expression + ";";
        const auto rule = plural::OwnRule::read(header);
        ASSERT_TRUE(rule) << header;
        const GettextCatalog catalog(dir, "own" + std::to_string(index++), header, 8, false);
        ASSERT_TRUE(catalog.compiled()) << header;
        int differences = 0;
        for (auto n : counts()) {
            for (auto big : {n, ~0ull - n, (1ull << 32) + n}) {
                if (rule->choose(big) != catalog.formFor(big) && ++differences <= 3)
                    ADD_FAILURE() << header << ": n=" << big << " gives form " << rule->choose(big) << ", gettext "
                                  << catalog.formFor(big);
            }
        }
    }
}

}  // namespace
