// The `hshtab` command's dispatch: the verb named by the first word, its help and usage, and
// where its findings and its output go.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "builder/bucket_load.h"
#include "cli/program.h"
#include "tools/command.h"
#include "tools/diagnostics_output.h"
#include "tools/output_file.h"

namespace hshtab::tool {

void fail(base::FindingSink& sink, std::string_view message) {
    sink.report({{}, 0, {}, base::Severity::error, "command", std::string(message)});
}

namespace {

// runVerb answers --help before it parses the words; the entry here also puts the option into the
// help text and the completion tables.
const Option kCommonOptions[] = {
    {"help", 'h', {}, "print this help and exit"},
    {"color", 0, "WHEN", "coloured diagnostics: auto (a terminal, NO_COLOR unset), always, never", false,
     Completes::choices, "auto always never"},
};

const Option kSarifOptions[] = {
    {"diagnostics-format", 0, "FORMAT",
     "text (the default) or sarif (a SARIF 2.1.0 log on stderr)", false,
     Completes::choices, "text sarif"},
    {"sarif-output", 0, "FILE", "the SARIF log to FILE, not stderr (implies sarif)", false,
     Completes::files, "sarif json"},
};

bool isHelp(std::string_view word) { return word == "--help" || word == "-h"; }

using cli::asksForHelp;

void printOverview(std::FILE* out) {
    std::fprintf(out, "usage: hshtab [--color WHEN] VERB ARGUMENTS...\n"
                      "       hshtab help VERB | help findings | --help | --version\n\n");
    for (const auto& verb : verbs())
        std::fprintf(out, "  hshtab %.*s\n", int(verb.synopsis.size()), verb.synopsis.data());
    std::fprintf(out,
                 "\n`hshtab VERB --help` tells more. Exit status: 0 success, 1 failure or damage,\n"
                 "2 wrong usage, 3 a key that `get` did not find.\n");
}

// Serves the main verbs and the subverbs alike; the result points into the table, and is null when
// no name matches exactly.
const Verb* findVerb(std::span<const Verb> table, std::string_view name) {
    for (const auto& verb : table)
        if (verb.name == name) return &verb;
    return nullptr;
}

std::vector<std::string_view> namesOf(std::span<const Verb> table) {
    std::vector<std::string_view> names;
    for (const auto& verb : table) names.push_back(verb.name);
    return names;
}

std::string verbName(const Verb& verb, const Verb* parent) {
    return parent ? std::string(parent->name) + ' ' + std::string(verb.name) : std::string(verb.name);
}

// "hshtab build: unknown option '--frob'; see 'hshtab build --help'" on stderr; `name` is
// empty for a mistake before the verb.
int usageError(const std::string& name, const std::string& problem) {
    return cli::usageError(name.empty() ? "hshtab" : "hshtab " + name, problem);
}

// A failed write to stdout loses what a script reads there: it fails the verb, said once to
// `sink`. The error is cleared then, so that only a later write that fails is said again.
bool flushStandardOutput(base::FindingSink& sink) {
    // Cleared first, so that an error left by some earlier call is not given as the reason.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    // A write that failed earlier can leave nothing to flush, and fflush then succeeds; the
    // stream's error flag still tells of the loss.
    if (flushed && !std::ferror(stdout)) return true;
    std::string message = "cannot write to stdout";
    // The reason is added only when this flush itself failed, since errno no longer tells why an
    // earlier write did.
    if (!flushed && error != 0) message += std::string(": ") + std::strerror(error);
    fail(sink, message);
    std::clearerr(stdout);
    return false;
}

// Passes the status through when stdout was flushed and turns it into kFailure otherwise; the
// message goes to a printer of its own, as callers may have no sink.
int finishStandardOutput(int status) {
    base::FindingPrinter printer;
    return flushStandardOutput(printer) ? status : kFailure;
}

int printHelp(const Verb& verb, const Verb* parent) {
    const std::string text = helpText(verb, parent);
    // The result needs no check here: a failed write sets the stream's error flag, which
    // finishStandardOutput looks at.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return finishStandardOutput(kSuccess);
}

// NO_COLOR set and not empty, or a terminal that says it has no colours (TERM=dumb, as GCC
// reads it).
bool colourRefused() {
    const char* noColour = std::getenv("NO_COLOR");
    const char* terminal = std::getenv("TERM");
    return (noColour && *noColour) || (terminal && std::string_view(terminal) == "dumb");
}

// --color against the environment: an explicit "always" wins over it, which wins over "auto".
// The parser has checked the value against the option's choices.
void chooseColour(const ParsedArguments& arguments, DiagnosticsChoice& choice) {
    const std::string_view colour = arguments.value("color") ? arguments.value("color") : "auto";
    using Colour = DiagnosticsChoice::Colour;
    choice.colour = colour == "always"                      ? Colour::always
                    : colour == "never" || colourRefused() ? Colour::never
                                                            : Colour::onTerminal;
}

bool chooseFormat(const ParsedArguments& arguments, DiagnosticsChoice& choice, std::string& problem) {
    const char* given = arguments.value("diagnostics-format");
    const std::string_view format = given ? given : "text";
    choice.sarifFile = arguments.value("sarif-output");
    if (given && format == "text" && choice.sarifFile) {
        problem = "option '--sarif-output' writes SARIF, not --diagnostics-format=text";
        return false;
    }
    choice.sarif = format == "sarif" || choice.sarifFile;
    return true;
}

std::optional<DiagnosticsChoice> chooseDiagnostics(const ParsedArguments& arguments, std::string& problem) {
    DiagnosticsChoice choice;
    chooseColour(arguments, choice);
    if (!chooseFormat(arguments, choice, problem)) return std::nullopt;
    return choice;
}

// The exit status that refuses the SARIF log's file before the verb runs, once stderr has
// said why, or nothing: the log follows the rule of every output, and replaces no file the
// verb reads or writes either (an output of the verb replaced by the log would be lost).
std::optional<int> sarifFileRefusal(const Verb& verb, const ParsedArguments& arguments, const char* sarifFile) {
    base::FindingPrinter printer;
    std::vector<const char*> files = arguments.operands();
    for (const auto& option : verb.options)
        if (option.completes == Completes::files)
            for (const char* file : arguments.values(option.name)) files.push_back(file);
    for (const char* file : files) {
        if (!isSameFile(file, sarifFile)) continue;
        fail(printer, std::string("--sarif-output ") + sarifFile + " names " + file +
                          ", a file of the command line; the SARIF log is not written over it");
        return kUsage;
    }
    if (holdsOtherThan(sarifFile, "--sarif-output", FileKind::sarif, printer)) return kUsage;
    if (refusesReplacement(sarifFile, Streams::written, printer)) return kFailure;
    return std::nullopt;
}

int runVerb(const Verb& verb, const Verb* parent, Arguments words) {
    const std::string name = verbName(verb, parent);
    if (asksForHelp(words)) return printHelp(verb, parent);
    const auto options = optionsOf(verb);
    std::string problem;
    const auto arguments = parseArguments(options, words, problem);
    if (!arguments) return usageError(name, problem);
    const auto choice = chooseDiagnostics(*arguments, problem);
    if (!choice) return usageError(name, problem);
    const auto operands = arguments->operands().size();
    if (operands < verb.minOperands || operands > verb.maxOperands)
        return usageError(name, std::string(operands < verb.minOperands ? "too few" : "too many") +
                                    " operands: usage: hshtab " + (parent ? std::string(parent->name) + ' ' : std::string()) +
                                    std::string(verb.synopsis));
    if (verb.usage) {
        if (const auto problem = verb.usage(*arguments); !problem.empty()) return usageError(name, problem);
    }
    if (choice->sarifFile)
        if (const auto refused = sarifFileRefusal(verb, *arguments, choice->sarifFile)) return *refused;
    DiagnosticsOutput output(*choice);
    base::CountingSink diagnostics(output.sink());
    int status = verb.run({*arguments, diagnostics});
    // The summaries on stdout are flushed before the diagnostics end, so that a SARIF log
    // records a failed write among the run's notifications, and never calls the run a success.
    if (!flushStandardOutput(diagnostics)) status = kFailure;
    if (!output.finish(HSHTAB_VERSION) && status != kUsage) status = kFailure;
    return finishStandardOutput(status);
}

// `po template ...`: the first word picks the subverb; help of the whole verb without one.
int runParent(const Verb& verb, Arguments words) {
    const auto names = namesOf(verb.subverbs);
    if (words.empty() || isHelp(words[0])) {
        if (!words.empty()) return printHelp(verb, nullptr);
        return usageError(std::string(verb.name), "it needs one of " + cli::listed(names));
    }
    const Verb* subverb = findVerb(verb.subverbs, words[0]);
    if (!subverb)
        return usageError(std::string(verb.name), "unknown subcommand '" + std::string(words[0]) + "'" +
                                                      cli::nearest(words[0], names) + "; it is " + cli::listed(names));
    return runVerb(*subverb, &verb, words.subspan(1));
}

int runVerbOrParent(const Verb& verb, Arguments words) {
    return verb.subverbs.empty() ? runVerb(verb, nullptr, words) : runParent(verb, words);
}

// `hshtab help [VERB [SUBVERB]]`.
int runHelp(Arguments words) {
    if (words.empty()) {
        printOverview(stdout);
        return finishStandardOutput(kSuccess);
    }
    if (words.size() == 1 && std::string_view(words[0]) == "findings") {
        const std::string text = findingsText();
        std::fwrite(text.data(), 1, text.size(), stdout);
        return finishStandardOutput(kSuccess);
    }
    const Verb* verb = findVerb(verbs(), words[0]);
    const Verb* subverb = verb && words.size() > 1 ? findVerb(verb->subverbs, words[1]) : nullptr;
    if (!verb || (words.size() > 1 && !subverb) || words.size() > 2) {
        auto topics = namesOf(verbs());
        topics.push_back("findings");
        const std::string hint = verb ? cli::nearest(words.size() > 1 ? words[1] : "", namesOf(verb->subverbs))
                                      : cli::nearest(words[0], topics);
        return usageError("", "usage: hshtab help [VERB [SUBVERB] | findings]" + hint);
    }
    return subverb ? printHelp(*subverb, verb) : printHelp(*verb, nullptr);
}

}  // namespace

std::span<const Option> commonOptions() { return kCommonOptions; }

std::span<const Option> sarifOptions() { return kSarifOptions; }

// The order here is the order of the lines in the help text: the verb's own options, SARIF, then
// the common ones.
std::vector<Option> optionsOf(const Verb& verb) {
    std::vector<Option> all(verb.options.begin(), verb.options.end());
    if (verb.sarif) all.insert(all.end(), std::begin(kSarifOptions), std::end(kSarifOptions));
    all.insert(all.end(), std::begin(kCommonOptions), std::end(kCommonOptions));
    return all;
}

std::string description(const Verb& verb) {
    static constexpr std::string_view kBucketRule = "{bucket rule}";
    std::string text(verb.help);
    for (auto at = text.find(kBucketRule); at != std::string::npos; at = text.find(kBucketRule, at))
        text.replace(at, kBucketRule.size(), builder::overflowRule());
    return text;
}

std::string findingsText() {
    std::string text = "The findings of every verb, by code: its usual level, the verbs that give it, what it means.\n"
                       "The code is the rule id of a SARIF log (--diagnostics-format=sarif).\n\n";
    for (const auto& kind : base::findingKinds()) {
        std::string line = "  " + std::string(kind.code);
        line.resize(std::max<std::size_t>(line.size() + 1, 28), ' ');
        line += base::describe(kind.level);
        line.resize(std::max<std::size_t>(line.size() + 1, 37), ' ');
        text += line + std::string(kind.summary) + " [" + std::string(kind.verbs) + "]\n";
    }
    return text;
}

std::string helpText(const Verb& verb, const Verb* parent) {
    const std::string prefix = parent ? std::string(parent->name) + ' ' : std::string();
    std::string text = "usage: hshtab " + prefix + std::string(verb.synopsis) + "\n\n" + description(verb) + "\n";
    for (const auto& subverb : verb.subverbs) text += '\n' + helpText(subverb, &verb);
    if (!verb.subverbs.empty()) return text;
    return text + "\nOptions:\n" + cli::optionsHelp(optionsOf(verb));
}

namespace {

// An option every verb, or every verb of SARIF, takes: what may stand before the verb.
const Option* optionBeforeVerb(std::string_view word) {
    if (!word.starts_with("--")) return nullptr;
    const auto name = word.substr(2, word.find('=') == word.npos ? word.npos : word.find('=') - 2);
    for (const auto table : {commonOptions(), sarifOptions()})
        for (const auto& option : table)
            if (option.name == name && option.name != "help") return &option;
    return nullptr;
}

// The options of every verb given before it (`hshtab --color=always check ...`): moved behind
// the verb's name, where its parser reads them with the rest. Null once a wrong word is named.
std::optional<std::vector<const char*>> verbFirst(int argc, const char* const* argv) {
    std::vector<const char*> leading;
    int at = 1;
    for (; at < argc && argv[at][0] == '-' && argv[at][1] != '\0'; ++at) {
        const std::string_view word = argv[at];
        if (isHelp(word) || word == "--version") break;
        const Option* option = optionBeforeVerb(word);
        if (!option) {
            usageError("", "unknown option '" + std::string(word) + "' before the verb (" +
                               "only --color, --diagnostics-format and --sarif-output go there)");
            return std::nullopt;
        }
        leading.push_back(argv[at]);
        if (option->takesValue() && word.find('=') == word.npos && at + 1 < argc) leading.push_back(argv[++at]);
    }
    if (!leading.empty() && at == argc) {
        usageError("", "no verb after " + std::string(leading.front()));
        return std::nullopt;
    }
    std::vector<const char*> words{argv[0]};
    if (at < argc) words.push_back(argv[at++]);
    words.insert(words.end(), leading.begin(), leading.end());
    words.insert(words.end(), argv + at, argv + argc);
    return words;
}

int runReordered(int argc, const char* const* argv) {
    if (argc < 2) return usageError("", "no verb given");
    const std::string_view first = argv[1];
    const Arguments rest(argv + 2, std::size_t(argc - 2));
    if (isHelp(first)) {
        printOverview(stdout);
        return finishStandardOutput(kSuccess);
    }
    if (first == "--version") {
        std::printf("hshtab %s\n", HSHTAB_VERSION);
        return finishStandardOutput(kSuccess);
    }
    if (first == "help") return runHelp(rest);
    const Verb* verb = findVerb(verbs(), first);
    if (!verb) {
        if (first.starts_with('-')) return usageError("", "unknown option '" + std::string(first) + "'");
        return usageError("", "unknown verb '" + std::string(first) + "'" + cli::nearest(first, namesOf(verbs())));
    }
    return runVerbOrParent(*verb, rest);
}

}  // namespace

int runCommand(int argc, const char* const* argv) {
    const auto reordered = verbFirst(argc, argv);
    if (!reordered) return kUsage;
    return runReordered(int(reordered->size()), reordered->data());
}

}  // namespace hshtab::tool
