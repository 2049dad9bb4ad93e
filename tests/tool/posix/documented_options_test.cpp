// Every option of every verb, as the command describes it, is documented in the man page made
// from the tables (in the build tree) and in the README's command reference, in the part about
// that verb. The documents are checked once, on the build machine.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/command.h"

namespace hshtab::testing {
namespace {

std::string readDocument(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text from the first `start` on to the next of `ends` after it; empty without `start`.
std::string part(const std::string& text, const std::string& start, std::initializer_list<std::string> ends) {
    const auto begin = text.find(start);
    if (begin == std::string::npos) return {};
    auto end = std::string::npos;
    for (const auto& mark : ends) end = std::min(end, text.find(mark, begin + start.size()));
    return text.substr(begin, end == std::string::npos ? end : end - begin);
}

// The man page's section of a verb or subverb, .SS "hshtab VERB ..." up to the next section.
std::string manSection(const std::string& page, const std::string& verb) {
    std::string sections;
    for (auto at = page.find("\n.SS \"hshtab " + verb); at != std::string::npos;
         at = page.find("\n.SS \"hshtab " + verb, at + 1))
        sections += part(page.substr(at), "\n.SS", {"\n.SS", "\n.SH"});
    return sections;
}

// The README's bullets of a verb in its command reference.
std::string readmeBullets(const std::string& readme, const std::string& verb) {
    const std::string reference = part(readme, "\n## The command `hshtab`", {"\n## "});
    std::string bullets;
    for (auto at = reference.find("\n- `hshtab " + verb); at != std::string::npos;
         at = reference.find("\n- `hshtab " + verb, at + 1))
        bullets += part(reference.substr(at), "\n- ", {"\n- ", "\n\n"});
    return bullets;
}

// "--base-codepage" as a man page writes it: "\\-\\-base\\-codepage".
std::string manSpelling(std::string_view option) {
    std::string spelled = "\\-\\-";
    for (char c : option) c == '-' ? spelled += "\\-" : spelled += c;
    return spelled;
}

void expectDocumented(const tool::Verb& verb, const std::string& name, const std::string& page,
                      const std::string& readme) {
    const std::string section = manSection(page, name);
    const std::string bullets = readmeBullets(readme, name);
    EXPECT_FALSE(section.empty()) << "the man page has no section of hshtab " << name;
    EXPECT_FALSE(bullets.empty()) << "the README's command reference has no bullet of hshtab " << name;
    for (const auto& option : tool::optionsOf(verb)) {
        const std::string spelled = "--" + std::string(option.name);
        if (option.name == "help" || option.name == "color") continue;  // common: checked below
        EXPECT_NE(section.find(manSpelling(option.name)), std::string::npos) << "hshtab " << name << " " << spelled << ": man page";
        EXPECT_NE(bullets.find(spelled), std::string::npos) << "hshtab " << name << " " << spelled << ": README";
    }
}

TEST(DocumentedOptions, EveryOptionOfEveryVerbIsInTheManPageAndTheReadme) {
    const std::string page = readDocument(HSHTAB_BINARY_DIR "/hshtab.1");
    const std::string readme = readDocument(HSHTAB_SOURCE_DIR "/README.md");
    ASSERT_FALSE(page.empty());
    ASSERT_FALSE(readme.empty());
    for (const auto& verb : tool::verbs()) {
        const std::string name(verb.name);
        if (verb.subverbs.empty()) expectDocumented(verb, name, page, readme);
        for (const auto& subverb : verb.subverbs) expectDocumented(subverb, name + " " + std::string(subverb.name), page, readme);
    }
    const std::string options = part(page, "\n.SH OPTIONS", {"\n.SH"});
    const std::string reference = part(readme, "\n## The command `hshtab`", {"\n- `hshtab"});
    for (const auto& option : tool::commonOptions()) {
        EXPECT_NE(options.find(manSpelling(option.name)), std::string::npos) << option.name << ": man page OPTIONS";
        EXPECT_NE(reference.find("--" + std::string(option.name)), std::string::npos) << option.name << ": README";
    }
}

}  // namespace
}  // namespace hshtab::testing
