// The format comparison against gettext's own: for each pair of c-format strings, our verdict
// is the verdict of `msgfmt -c` (gettext's tools run on POSIX hosts only).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "review/printf_format.h"
#include "support/process.h"
#include "support/test_files.h"

namespace hshtab::review {
namespace {

// Runs a table of format pairs through our parser and comparison and through the real msgfmt, and
// expects the same yes or no from both. For each pair a catalog with one message is written to a
// temporary folder and compiled with checks on, and the tool's exit status is its verdict. Where
// the tool is not at this path the test is skipped, not failed.
const char* const kMsgfmt = "/usr/bin/msgfmt";

// The texts go between the quotes of the PO file unescaped, so a pair must hold no quote,
// backslash or line break. The "c-format" flag is needed: without it -c would not compare the
// conversions.
bool msgfmtAccepts(const testing::TempDir& dir, const std::string& base, const std::string& translation) {
    const auto po = dir.file("pair.po");
    testing::writeFile(po, "msgid \"\"\nmsgstr \"Project-Id-Version: t\\nContent-Type: text/plain; charset=UTF-8\\n\"\n\n"
                           "#, c-format\nmsgid \"" + base + "\"\nmsgstr \"" + translation + "\"\n");
    return testing::runProcess(kMsgfmt, {"-c", "-o", dir.file("pair.mo"), po}).status == 0;
}

TEST(MsgfmtReference, FormatsCompareAsMsgfmtCompares) {
    if (!std::filesystem::exists(kMsgfmt)) GTEST_SKIP() << "gettext's msgfmt is not installed";
    const std::pair<const char*, const char*> pairs[] = {
        {"%d", "%i"},          {"%u", "%x"},          {"%o", "%X"},           {"%d", "%u"},
        {"%s %d", "%d %s"},    {"%1$s %2$d", "%2$d %1$s"}, {"%s %d", "%2$d %1$s"}, {"%s %d", "%s"},
        {"%s", "%s %s"},       {"%f", "%lf"},         {"%f", "%Lf"},          {"%g", "%e"},
        {"%ld", "%d"},         {"%lld", "%qd"},       {"%c", "%lc"},          {"%ls", "%s"},
        {"%zu", "%u"},         {"%zu", "%zx"},        {"%*d", "%d"},          {"%.*s", "%*s"},
        {"%d%%", "%d %%"},     {"%s", "%1$s"},        {"%jd", "%lld"},        {"%p", "%s"},
        {"%hhd", "%hd"},       {"%d", "%d%n"},        {"%td", "%ld"},         {"%5.2f", "%-8.3f"},
        {"%d", "text"},        {"%s", "%s %"},        {"%+d", "% d"},         {"%#x", "%x"},
    };
    testing::TempDir dir;
    for (const auto& [base, translation] : pairs) {
        // A base that is no format would leave msgfmt nothing to check, and the two verdicts would
        // say nothing about each other.
        const auto baseFormat = parsePrintfFormat(base);
        ASSERT_TRUE(baseFormat.isFormat()) << base;
        // compareFormats returns a difference or nothing, so nothing means accepted. A translation
        // that does not parse, such as "%s %", counts as a difference too.
        const bool ours = !compareFormats(baseFormat, parsePrintfFormat(translation));
        EXPECT_EQ(ours, msgfmtAccepts(dir, base, translation)) << base << " / " << translation;
    }
}

}  // namespace
}  // namespace hshtab::review
