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
    // fwrite may only have filled the buffer; a full disk can show first at the flush, so both
    // must succeed.
    return written && std::fflush(stdout) == 0;
}

}  // namespace

bool replacesItsInput(const char* input, const char* output, base::FindingSink& sink) {
    std::error_code failed;
    // The files are compared, not the spellings, so "a.txt" and "./a.txt" match, and so do two
    // hard links to one file. An `output` that does not exist yet cannot be compared and counts as
    // different.
    if (!std::filesystem::equivalent(input, output, failed) || failed) return false;
    fail(sink, std::string(input) + " and " + output + " are the same file; the output would replace its input");
    return true;
}

bool holdsOtherThan(const char* output, std::string_view role, FileKind writes, base::FindingSink& sink) {
    if (std::strcmp(output, "-") == 0) return false;
    const auto held = kindOfFile(output);
    // No kind means that nothing is there to protect, and a file of the kind being written may be
    // replaced.
    if (!held || *held == writes) return false;
    fail(sink, std::string(role) + " " + output + " holds " + std::string(describe(*held)) + ", not " +
         std::string(describe(writes)) + "; it is not replaced (remove it first to replace it)");
    return true;
}

bool writeOutputFile(const char* path, std::string_view text, base::FindingSink& sink) {
    if (std::strcmp(path, "-") == 0) return writeStandardOutput(text);
    platform::ReplacementFile file(path);
    auto status = file.status();
    // Each step runs only if the one before it succeeded, so a partly written file is never
    // committed, and `status` keeps the message of the first failure.
    if (status.isOk()) {
        const platform::ConstBytes piece(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        status = file.write({&piece, 1});
    }
    if (status.isOk()) status = file.commit(platform::ReplacementFile::Mode::replace);
    if (status.isOk()) return true;
    fail(sink, status.message() + "; " + path + " is left as it was");
    return false;
}

}  // namespace hshtab::tool
