// The `hshtab` command's dispatch: the verb named by the first word, its help and usage.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/command.h"

namespace hshtab::tool {

void fail(std::string_view message) {
    diagnostics().report({{}, 0, {}, base::Severity::error, "command", std::string(message)});
}

base::FindingPrinter& diagnostics() {
    static base::FindingPrinter printer(stderr);
    return printer;
}

namespace {

bool isVersion(const char* word) { return std::strcmp(word, "--version") == 0; }

bool isHelp(const char* word) {
    return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0;
}

void printOverview(std::FILE* out) {
    std::fprintf(out, "usage: hshtab VERB ARGUMENTS...\n       hshtab --help | --version\n\n");
    for (const auto& verb : verbs())
        std::fprintf(out, "  hshtab %.*s\n", int(verb.synopsis.size()), verb.synopsis.data());
    std::fprintf(out,
                 "\n`hshtab VERB --help` tells more. Exit status: 0 success, 1 failure or damage,\n"
                 "2 wrong usage, 3 a key that `get` did not find.\n");
}

void printVerbHelp(const Verb& verb) {
    std::printf("usage: hshtab %.*s\n\n%.*s\n", int(verb.synopsis.size()), verb.synopsis.data(),
                int(verb.help.size()), verb.help.data());
}

const Verb* findVerb(std::string_view name) {
    for (const auto& verb : verbs())
        if (verb.name == name) return &verb;
    return nullptr;
}

}  // namespace

int runCommand(int argc, const char* const* argv) {
    if (argc < 2) {
        printOverview(stderr);
        return kUsage;
    }
    if (isHelp(argv[1])) {
        printOverview(stdout);
        return kSuccess;
    }
    if (isVersion(argv[1])) {
        std::printf("hshtab %s\n", HSHTAB_VERSION);
        return kSuccess;
    }
    const Verb* verb = findVerb(argv[1]);
    if (!verb) {
        fail(std::string("unknown verb '") + argv[1] + "'; see hshtab --help");
        return kUsage;
    }
    const Arguments arguments(argv + 2, std::size_t(argc - 2));
    for (const char* word : arguments) {
        if (isHelp(word)) {
            printVerbHelp(*verb);
            return kSuccess;
        }
    }
    if (arguments.size() < verb->minArguments || arguments.size() > verb->maxArguments) {
        fail("usage: hshtab " + std::string(verb->synopsis));
        return kUsage;
    }
    return verb->run(arguments);
}

}  // namespace hshtab::tool
