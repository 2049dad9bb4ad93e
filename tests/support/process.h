// Runs a program of the build, such as the `hshtab` command, and collects what it printed.
#pragma once

#include <string>
#include <vector>

namespace hshtab::testing {

struct ProcessResult {
    int status = -1;   // the exit status, or -1 when the program did not end normally
    std::string out;   // what it wrote to stdout, byte for byte
    std::string err;   // what it wrote to stderr, with CR LF read as LF
};

// Runs `program` with `arguments` and waits for it; stdout and stderr go to files of a
// scratch folder so that nothing blocks however much is written.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments);

// The path of the file `name` in the folder of the running test executable.
std::string besideThisExecutable(const std::string& name);

}  // namespace hshtab::testing
