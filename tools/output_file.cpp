// Output files of the verbs; see output_file.h.
#include "tools/output_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/file_io.h"
#include "tools/command.h"

namespace hshtab::tool {
namespace {

bool writeStandardOutput(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (written && std::fflush(stdout) == 0) return true;
    fail("cannot write to stdout");
    return false;
}

}  // namespace

bool replacesItsInput(const char* input, const char* output) {
    std::error_code failed;
    if (!std::filesystem::equivalent(input, output, failed) || failed) return false;
    fail(std::string(input) + " and " + output + " are the same file; the output would replace its input");
    return true;
}

bool holdsOtherThan(const char* output, std::string_view role, FileKind writes) {
    if (std::strcmp(output, "-") == 0) return false;
    const auto held = kindOfFile(output);
    if (!held || *held == writes) return false;
    fail(std::string(role) + " " + output + " holds " + std::string(describe(*held)) + ", not " +
         std::string(describe(writes)) + "; it is not replaced (remove it first to replace it)");
    return true;
}

bool writeOutputFile(const char* path, std::string_view text) {
    if (std::strcmp(path, "-") == 0) return writeStandardOutput(text);
    platform::ReplacementFile file(path);
    auto status = file.status();
    if (status.isOk()) {
        const platform::ConstBytes piece(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        status = file.write({&piece, 1});
    }
    if (status.isOk()) status = file.commit(platform::ReplacementFile::Mode::replace);
    if (status.isOk()) return true;
    fail(status.message() + "; " + path + " is left as it was");
    return false;
}

}  // namespace hshtab::tool
