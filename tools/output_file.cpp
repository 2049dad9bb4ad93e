// Output files of the verbs; see output_file.h.
#include "tools/output_file.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/file_io.h"
#include "tools/command.h"

namespace hshtab::tool {

bool writeOutput(const char* path, std::string_view text) {
    if (std::string_view(path) == "-") {
        if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return true;
        fail("cannot write to stdout");
        return false;
    }
    platform::ReplacementFile file(path);
    auto status = file.status();
    if (status.isOk()) {
        const platform::ConstBytes piece(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        status = file.write({&piece, 1});
    }
    if (status.isOk()) status = file.commit(platform::ReplacementFile::Mode::replace);
    if (!status.isOk()) fail(status.message() + "; " + path + " is left as it was");
    return status.isOk();
}

bool isSameFile(const char* a, const char* b) {
    std::error_code failed;
    return std::filesystem::equivalent(a, b, failed) && !failed;
}

}  // namespace hshtab::tool
