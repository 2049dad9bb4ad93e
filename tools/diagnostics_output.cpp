// Where the findings of a verb go; see diagnostics_output.h.
#include "tools/diagnostics_output.h"

#include <cstdio>
#include <string>

#include "platform/terminal.h"
#include "tools/output_file.h"
#include "tools/sarif_log.h"

namespace hshtab::tool {
namespace {

// Routes a verb's findings by the choice given at construction: text findings go to the stderr
// printer as they are reported, while SARIF findings collect in a list until finish() turns them
// into one log.
bool inColour(const DiagnosticsChoice& choice) {
    using Colour = DiagnosticsChoice::Colour;
    if (choice.sarif || choice.colour == Colour::never) return false;
    return choice.colour == Colour::always || platform::isColourTerminal(stderr);
}

}  // namespace

DiagnosticsOutput::DiagnosticsOutput(const DiagnosticsChoice& choice)
    : choice_(choice), printer_(stderr, inColour(choice)) {}

base::FindingSink& DiagnosticsOutput::sink() {
    if (choice_.sarif) return collected_;
    return printer_;
}

bool DiagnosticsOutput::finish(std::string_view toolVersion) {
    if (!choice_.sarif) return true;
    const std::string log = sarifLog(collected_.findings(), toolVersion);
    // The log is already built here, so a failed write is reported through the printer; added to
    // the list, it would reach nobody.
    if (choice_.sarifFile) return writeOutputFile(choice_.sarifFile, log, printer_, Streams::written);
    if (std::fwrite(log.data(), 1, log.size(), stderr) == log.size() && std::fflush(stderr) == 0) return true;
    return false;  // stderr itself is gone: nowhere left to say so
}

}  // namespace hshtab::tool
