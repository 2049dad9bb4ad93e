// The SARIF log's own pieces: file names as URIs, texts as JSON strings of UTF-8. The log as
// a whole is read back against the text findings in scripts/check_sarif.cmake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sarif_log.h"

namespace hshtab::testing {
namespace {

TEST(SarifLog, FileNamesAreUriReferences) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"strings.txt", "strings.txt"},
        {"lang/en strings.txt", "lang/en%20strings.txt"},
        {"50%.txt", "50%25.txt"},
        {"a:b.txt", "a%3Ab.txt"},  // not read as a scheme
        {"\xC4\x8D" "esky.po", "%C4%8Desky.po"},
        {"/home/me/cs.po", "file:///home/me/cs.po"},
        {"C:\\lang\\cs.po", "file:///C:/lang/cs.po"},
        {"lang\\cs.po", "lang/cs.po"},
    };
    for (const auto& [path, uri] : cases) EXPECT_EQ(tool::fileUri(path), uri) << path;
}

TEST(SarifLog, TextsBecomeValidJson) {
    const base::Finding finding{"a.txt", 3, {}, base::Severity::warning, "duplicate-key",
                                "\"q\" \\ \t\x01 \xC4\x8D \xFF\xC4 end"};
    const auto log = tool::sarifLog({&finding, 1}, "1.0");
    EXPECT_NE(log.find(R"("text":"\"q\" \\ \t\u0001 )" "\xC4\x8D" R"( \ufffd\ufffd end")"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("level":"warning")"), std::string::npos);
    EXPECT_NE(log.find(R"("region":{"startLine":3})"), std::string::npos);
}

}  // namespace
}  // namespace hshtab::testing
