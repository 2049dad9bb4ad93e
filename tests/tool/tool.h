// Running the `hshtab` command from the tests.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"

namespace hshtab::testing {

// Runs the `hshtab` command built beside the test executable.
inline ProcessResult hshtab(const std::vector<std::string>& arguments) {
    static const std::string program = besideThisExecutable(HSHTAB_TOOL_FILE_NAME);
    return runProcess(program, arguments);
}

}  // namespace hshtab::testing
