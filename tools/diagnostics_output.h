// Where the findings of a verb go: lines on stderr, coloured on a terminal as GCC colours
// them, or one SARIF log on stderr or in a file.
#pragma once

#include <string_view>

#include "base/finding.h"

namespace hshtab::tool {

struct DiagnosticsChoice {
    enum class Colour { onTerminal, always, never };
    Colour colour = Colour::onTerminal;
    bool sarif = false;
    const char* sarifFile = nullptr;  // null: stderr
};

class DiagnosticsOutput {
public:
    explicit DiagnosticsOutput(const DiagnosticsChoice& choice);
    DiagnosticsOutput(const DiagnosticsOutput&) = delete;
    DiagnosticsOutput& operator=(const DiagnosticsOutput&) = delete;

    base::FindingSink& sink();

    // Writes the SARIF log, when findings go out as one; false once stderr has said why it
    // could not be written.
    bool finish(std::string_view toolVersion);

private:
    DiagnosticsChoice choice_;
    base::FindingPrinter printer_;
    base::FindingList collected_;
};

}  // namespace hshtab::tool
