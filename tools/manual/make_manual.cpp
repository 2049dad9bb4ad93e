// Writes the documents made from the option tables, so that what they say of verbs, options
// and findings is what the command itself says: the man pages hshtab(1) and hshtab-preview(1)
// from their templates (docs/man/*.in: the prose that is about no one verb or option), and the
// command reference docs/commands.md (verbs and options; the findings it leaves to the man
// page and `hshtab help findings`).
//   hshtab_make_manual hshtab TEMPLATE OUTPUT VERSION
//   hshtab_make_manual preview TEMPLATE OUTPUT VERSION
//   hshtab_make_manual commands OUTPUT
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/finding_codes.h"
#include "base/finding.h"
#include "preview/preview_command.h"
#include "tools/command.h"

namespace {

using hshtab::cli::Option;
using hshtab::tool::Verb;

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// ---- roff

// A line of text as roff reads it: backslashes and hyphens escaped, a leading '.' or '\''
// kept from reading as a request.
std::string roff(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// A help text as roff: its lines filled into paragraphs, blank lines between them, and the
// indented lines (examples, lists) kept as they stand.
std::string roffText(std::string_view text) {
    std::string out;
    bool verbatim = false;
    for (const auto& line : linesOf(text)) {
        const bool indented = line.starts_with("  ");
        if (verbatim && !indented) out += ".fi\n.RE\n";
        if (!verbatim && indented) out += ".RS\n.nf\n";
        verbatim = indented;
        out += line.empty() ? ".PP\n" : roff(indented ? std::string_view(line).substr(2) : line) + '\n';
    }
    if (verbatim) out += ".fi\n.RE\n";
    return out;
}

std::string roffOption(const Option& option) {
    std::string head = option.letter ? "\\fB\\-" + std::string(1, option.letter) + "\\fR, " : std::string();
    head += "\\fB" + roff("--" + std::string(option.name)) + "\\fR";
    if (option.takesValue()) head += " \\fI" + roff(option.value) + "\\fR";
    std::string text = ".TP\n" + head + "\n" + roff(option.help);
    if (const auto allowed = hshtab::cli::allowedValues(option); !allowed.empty() && option.completes != hshtab::cli::Completes::choices)
        text += " (" + roff(allowed) + ")";
    if (option.repeats) text += "; may be given more than once";
    return text + ".\n";
}

std::string roffVerb(const Verb& verb, const Verb* parent) {
    const std::string prefix = parent ? std::string(parent->name) + ' ' : std::string();
    std::string out = ".SS \"hshtab " + roff(prefix + std::string(verb.synopsis)) + "\"\n" + roffText(hshtab::tool::description(verb));
    for (const auto& option : verb.options) out += roffOption(option);
    if (verb.sarif) out += ".PP\n\\fB\\-\\-diagnostics\\-format\\fR and \\fB\\-\\-sarif\\-output\\fR give the findings as SARIF.\n";
    for (const auto& subverb : verb.subverbs) out += roffVerb(subverb, &verb);
    return out;
}

std::string roffFindings() {
    std::string out;
    for (const auto& kind : hshtab::base::findingKinds())
        out += ".TP\n.B " + roff(kind.code) + "\n" + hshtab::base::describe(kind.level) + " (" + roff(kind.verbs) + "): " +
               roff(kind.summary) + ".\n";
    return out;
}

void fill(std::string& text, std::string_view name, const std::string& value) {
    const std::string mark = "@" + std::string(name) + "@";
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}

std::string manualOfHshtab(std::string page) {
    std::string verbs, options;
    for (const auto& verb : hshtab::tool::verbs()) verbs += roffVerb(verb, nullptr);
    for (const auto& option : hshtab::tool::commonOptions()) options += roffOption(option);
    for (const auto& option : hshtab::tool::sarifOptions()) options += roffOption(option);
    fill(page, "VERBS", verbs);
    fill(page, "COMMON_OPTIONS", options);
    fill(page, "FINDINGS", roffFindings());
    return page;
}

std::string manualOfPreview(std::string page) {
    const auto& program = hshtab::preview::previewProgram();
    std::string options;
    for (const auto& option : program.options) options += roffOption(option);
    fill(page, "SUMMARY", roff(program.summary));
    fill(page, "SYNOPSIS", roff(program.synopsis));
    fill(page, "DESCRIPTION", roffText(program.help));
    fill(page, "OPTIONS", options);
    return page;
}

// ---- Markdown

// Text outside backticks with what Markdown would read as markup escaped.
std::string markdown(std::string_view text) {
    std::string out;
    bool code = false;
    for (const char c : text) {
        if (c == '`') code = !code;
        if (!code && (c == '*' || c == '_' || c == '<' || c == '>' || c == '\\' || c == '[' || c == ']' || c == '|'))
            out += '\\';
        out += c;
    }
    return out;
}

// A help text as Markdown: paragraphs of its lines, the indented lines as a text block.
std::string markdownText(std::string_view text) {
    std::string out;
    bool verbatim = false;
    for (const auto& line : linesOf(text)) {
        const bool indented = line.starts_with("  ");
        if (verbatim != indented) out += verbatim ? "```\n" : "\n```text\n";
        verbatim = indented;
        out += indented ? line.substr(2) + '\n' : line.empty() ? std::string("\n") : markdown(line) + '\n';
    }
    if (verbatim) out += "```\n";
    return out;
}

std::string markdownOptions(std::span<const Option> options) {
    std::string out;
    for (const auto& option : options) {
        out += "- `" + hshtab::cli::spelling(option) + "`: " + markdown(option.help);
        if (const auto allowed = hshtab::cli::allowedValues(option); !allowed.empty() && option.completes != hshtab::cli::Completes::choices)
            out += " (" + allowed + ")";
        out += '\n';
    }
    return out;
}

std::string markdownVerb(const Verb& verb, const Verb* parent) {
    const std::string prefix = parent ? std::string(parent->name) + ' ' : std::string();
    std::string out = "\n### `hshtab " + prefix + std::string(verb.synopsis) + "`\n\n" + markdownText(hshtab::tool::description(verb));
    if (!verb.options.empty()) out += "\nOptions:\n\n" + markdownOptions(verb.options);
    if (verb.sarif) out += "\n`--diagnostics-format` and `--sarif-output` give its findings as SARIF.\n";
    for (const auto& subverb : verb.subverbs) out += markdownVerb(subverb, &verb);
    return out;
}

std::string commandReference() {
    std::string out =
        "# The commands\n\n"
        "<!-- Made from the option tables by hshtab_make_manual\n"
        "     (tools/manual/make_manual.cpp); the test docs.CommandReferenceMatchesTheTables holds it\n"
        "     against them. -->\n\n"
        "What `hshtab VERB --help` and the man pages hshtab(1) and hshtab-preview(1) say, in one page.\n"
        "Exit statuses: 0 success, 1 failure or damage, 2 wrong usage, 3 a key that `get` did not find.\n\n"
        "## hshtab\n\nOptions of every verb, also before the verb (`hshtab --color=always check ...`):\n\n" +
        markdownOptions(hshtab::tool::commonOptions()) + markdownOptions(hshtab::tool::sarifOptions()) +
        "\n(the last two where a verb gives its findings as SARIF)\n";
    for (const auto& verb : hshtab::tool::verbs()) out += markdownVerb(verb, nullptr);
    const auto& preview = hshtab::preview::previewProgram();
    out += "\n## `hshtab-preview " + std::string(preview.synopsis) + "`\n\n" + markdownText(preview.help) +
           "\nOptions:\n\n" + markdownOptions(preview.options);
    // The findings are left to `hshtab help findings` and the man page, so that a new one is a
    // row of the registry and nothing else.
    out += "\n## Findings\n\n`hshtab help findings` lists the code of every finding with its usual level, the verbs "
           "that give it and what it means, as the man page's FINDINGS section does; a SARIF log names them as its "
           "rules.\n";
    return out;
}

bool readFile(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return bool(in);
}

bool writeFile(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (what == "commands" && argc == 3) return writeFile(argv[2], commandReference()) ? 0 : 1;
    if ((what != "hshtab" && what != "preview") || argc != 5) {
        std::cerr << "usage: hshtab_make_manual hshtab|preview TEMPLATE OUTPUT VERSION | commands OUTPUT\n";
        return 2;
    }
    std::string page;
    if (!readFile(argv[2], page)) {
        std::cerr << "hshtab_make_manual: cannot read " << argv[2] << "\n";
        return 1;
    }
    fill(page, "PROJECT_VERSION", argv[4]);
    page = what == "hshtab" ? manualOfHshtab(page) : manualOfPreview(page);
    if (!writeFile(argv[3], page)) {
        std::cerr << "hshtab_make_manual: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
