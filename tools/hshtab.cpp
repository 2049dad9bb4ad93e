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

#include "tools/command.h"
#include "tools/diagnostics_output.h"
#include "tools/output_file.h"

namespace hshtab::tool {

void fail(base::FindingSink& sink, std::string_view message) {
    sink.report({{}, 0, {}, base::Severity::error, "command", std::string(message)});
}

namespace {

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

// True when a word before any "--" asks for help: it wins over every other word.
bool asksForHelp(Arguments words) {
    for (std::string_view word : words) {
        if (word == "--") return false;
        if (isHelp(word)) return true;
    }
    return false;
}

void printOverview(std::FILE* out) {
    std::fprintf(out, "usage: hshtab VERB ARGUMENTS...\n       hshtab help VERB | --help | --version\n\n");
    for (const auto& verb : verbs())
        std::fprintf(out, "  hshtab %.*s\n", int(verb.synopsis.size()), verb.synopsis.data());
    std::fprintf(out,
                 "\n`hshtab VERB --help` tells more. Exit status: 0 success, 1 failure or damage,\n"
                 "2 wrong usage, 3 a key that `get` did not find.\n");
}

const Verb* findVerb(std::span<const Verb> table, std::string_view name) {
    for (const auto& verb : table)
        if (verb.name == name) return &verb;
    return nullptr;
}

std::string verbName(const Verb& verb, const Verb* parent) {
    return parent ? std::string(parent->name) + ' ' + std::string(verb.name) : std::string(verb.name);
}

// "hshtab build: unknown option '--frob'; see 'hshtab build --help'" on stderr.
int usageError(const std::string& name, const std::string& problem) {
    std::fprintf(stderr, "hshtab %s: %s; see 'hshtab %s --help'\n", name.c_str(), problem.c_str(), name.c_str());
    return kUsage;
}

// A failed write to stdout loses what a script reads there: it fails the verb, said once to
// `sink`. The error is cleared then, so that only a later write that fails is said again.
bool flushStandardOutput(base::FindingSink& sink) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::ferror(stdout)) return true;
    std::string message = "cannot write to stdout";
    if (!flushed && error != 0) message += std::string(": ") + std::strerror(error);
    fail(sink, message);
    std::clearerr(stdout);
    return false;
}

int finishStandardOutput(int status) {
    base::FindingPrinter printer;
    return flushStandardOutput(printer) ? status : kFailure;
}

int printHelp(const Verb& verb, const Verb* parent) {
    const std::string text = helpText(verb, parent);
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
bool chooseColour(const ParsedArguments& arguments, DiagnosticsChoice& choice, std::string& problem) {
    const std::string_view colour = arguments.value("color") ? arguments.value("color") : "auto";
    if (colour != "auto" && colour != "always" && colour != "never") {
        problem = "option '--color' takes auto, always or never, not '" + std::string(colour) + "'";
        return false;
    }
    using Colour = DiagnosticsChoice::Colour;
    choice.colour = colour == "always"                      ? Colour::always
                    : colour == "never" || colourRefused() ? Colour::never
                                                            : Colour::onTerminal;
    return true;
}

bool chooseFormat(const ParsedArguments& arguments, DiagnosticsChoice& choice, std::string& problem) {
    const char* given = arguments.value("diagnostics-format");
    const std::string_view format = given ? given : "text";
    if (format != "text" && format != "sarif") {
        problem = "option '--diagnostics-format' takes text or sarif, not '" + std::string(format) + "'";
        return false;
    }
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
    if (!chooseColour(arguments, choice, problem) || !chooseFormat(arguments, choice, problem)) return std::nullopt;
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
    if (operands < verb.minOperands || operands > verb.maxOperands) {
        base::FindingPrinter printer;
        fail(printer, "usage: hshtab " + (parent ? std::string(parent->name) + ' ' : std::string()) +
                          std::string(verb.synopsis));
        return kUsage;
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
    if (words.empty() || isHelp(words[0])) {
        if (!words.empty()) return printHelp(verb, nullptr);
        base::FindingPrinter printer;
        fail(printer, "usage: hshtab " + std::string(verb.synopsis));
        return kUsage;
    }
    const Verb* subverb = findVerb(verb.subverbs, words[0]);
    if (!subverb) {
        std::string names;
        for (std::size_t i = 0; i < verb.subverbs.size(); ++i)
            names.append(i == 0 ? "" : i + 1 == verb.subverbs.size() ? " or " : ", ").append(verb.subverbs[i].name);
        base::FindingPrinter printer;
        fail(printer, std::string(verb.name) + ": unknown subcommand '" + words[0] + "'; it is " + names);
        return kUsage;
    }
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
    const Verb* verb = findVerb(verbs(), words[0]);
    const Verb* subverb = verb && words.size() > 1 ? findVerb(verb->subverbs, words[1]) : nullptr;
    if (!verb || (words.size() > 1 && !subverb) || words.size() > 2) {
        base::FindingPrinter printer;
        fail(printer, "usage: hshtab help [VERB]; the verbs are listed by hshtab --help");
        return kUsage;
    }
    return subverb ? printHelp(*subverb, verb) : printHelp(*verb, nullptr);
}

}  // namespace

std::span<const Option> commonOptions() { return kCommonOptions; }

std::vector<Option> optionsOf(const Verb& verb) {
    std::vector<Option> all(verb.options.begin(), verb.options.end());
    if (verb.sarif) all.insert(all.end(), std::begin(kSarifOptions), std::end(kSarifOptions));
    all.insert(all.end(), std::begin(kCommonOptions), std::end(kCommonOptions));
    return all;
}

std::string helpText(const Verb& verb, const Verb* parent) {
    const std::string prefix = parent ? std::string(parent->name) + ' ' : std::string();
    std::string text = "usage: hshtab " + prefix + std::string(verb.synopsis) + "\n\n" + std::string(verb.help) + "\n";
    for (const auto& subverb : verb.subverbs) text += '\n' + helpText(subverb, &verb);
    if (!verb.subverbs.empty()) return text;
    text += "\nOptions:\n";
    for (const auto& option : optionsOf(verb)) {
        std::string line = "  " + spelling(option);
        line.resize(std::max<std::size_t>(line.size() + 2, 31), ' ');
        text += line + std::string(option.help) + '\n';
    }
    return text;
}

int runCommand(int argc, const char* const* argv) {
    if (argc < 2) {
        printOverview(stderr);
        return kUsage;
    }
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
        base::FindingPrinter printer;
        fail(printer, std::string("unknown verb '") + argv[1] + "'; see hshtab --help");
        return kUsage;
    }
    return runVerbOrParent(*verb, rest);
}

}  // namespace hshtab::tool
