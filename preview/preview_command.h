// The command line of `hshtab-preview`, described once: its synopsis, what it does and its
// options. The program parses its words with it (preview/win32/main.cpp), and its help and
// man page are made from it; it is portable so the man page is made on any build machine.
#pragma once

#include "cli/program.h"

namespace hshtab::preview {

const cli::Program& previewProgram();

}  // namespace hshtab::preview
