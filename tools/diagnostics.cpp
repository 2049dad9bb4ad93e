// Diagnostics of the verbs, in the FILE:LINE: severity: message form.
#include <cstdio>
#include <string>

#include "tools/command.h"

namespace hshtab::tool {

void diagnose(std::string_view file, std::size_t line, Severity severity, std::string_view message) {
    std::string text(file);
    if (line > 0) {
        text += ':';
        text += std::to_string(line);
    }
    text += severity == Severity::error ? ": error: " : ": warning: ";
    text += message;
    text += '\n';
    std::fputs(text.c_str(), stderr);
}

}  // namespace hshtab::tool
