// Whether a stream of the process is a terminal that shows colours: the command colours its
// diagnostics there and nowhere else.
#pragma once

#include <cstdio>

namespace hshtab::platform {

// True when `stream` is a terminal (on Windows a console that takes ANSI colour sequences,
// which this call switches on); false for pipes, files and devices.
bool isColourTerminal(std::FILE* stream);

}  // namespace hshtab::platform
