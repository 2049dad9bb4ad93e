// The `hshtab` command: builds, checks, dumps and queries string tables.
#include "tools/command.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // Texts and dumped sources go out byte for byte: no LF turned into CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    return hshtab::tool::runCommand(argc, argv);
}
