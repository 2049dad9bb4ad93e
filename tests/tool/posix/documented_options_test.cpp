// Every option of every verb, as the command describes it, is in the man page made from the
// tables (in the build tree), in the part about that verb: the generator drops none. Checked
// once, on the build machine.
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

// "--base-codepage" as a man page writes it: "\\-\\-base\\-codepage".
std::string manSpelling(std::string_view option) {
    std::string spelled = "\\-\\-";
    for (char c : option) c == '-' ? spelled += "\\-" : spelled += c;
    return spelled;
}

void expectDocumented(const tool::Verb& verb, const std::string& name, const std::string& page) {
    const std::string section = manSection(page, name);
    EXPECT_FALSE(section.empty()) << "the man page has no section of hshtab " << name;
    for (const auto& option : tool::optionsOf(verb)) {
        const std::string spelled = "--" + std::string(option.name);
        if (option.name == "help" || option.name == "color") continue;  // common: checked below
        EXPECT_NE(section.find(manSpelling(option.name)), std::string::npos) << "hshtab " << name << " " << spelled << ": man page";
    }
}

// The command reference (docs/commands.md) is held against the same tables by
// docs.CommandReferenceMatchesTheTables.
TEST(DocumentedOptions, EveryOptionOfEveryVerbIsInTheManPage) {
    const std::string page = readDocument(HSHTAB_BINARY_DIR "/hshtab.1");
    ASSERT_FALSE(page.empty());
    for (const auto& verb : tool::verbs()) {
        const std::string name(verb.name);
        if (verb.subverbs.empty()) expectDocumented(verb, name, page);
        for (const auto& subverb : verb.subverbs) expectDocumented(subverb, name + " " + std::string(subverb.name), page);
    }
    const std::string options = part(page, "\n.SH OPTIONS", {"\n.SH"});
    for (const auto& option : tool::commonOptions()) {
        EXPECT_NE(options.find(manSpelling(option.name)), std::string::npos) << option.name << ": man page OPTIONS";
    }
}

}  // namespace
}  // namespace hshtab::testing
