// The fuzz targets' scratch folder, file writes and checks; see fuzz_support.h.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace hshtab::fuzz {

namespace {

std::string makeScratchFolder() {
    std::string base = "/tmp";
    // /dev/shm wins even when TMPDIR is set; /tmp serves when neither is there.
    if (std::filesystem::is_directory("/dev/shm")) base = "/dev/shm";
    else if (const char* tmp = std::getenv("TMPDIR")) base = tmp;
    std::string pattern = base + "/hshtab-fuzz-XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern then holds the folder's real name.
    if (!::mkdtemp(pattern.data())) {
        std::perror("hshtab fuzz: cannot make a scratch folder");
        std::abort();
    }
    return pattern;
}

}  // namespace

const std::string& scratchFolder() {
    static const std::string folder = makeScratchFolder();
    // Constructed after folder, so destroyed before it: the path is still valid when the
    // destructor uses it.
    static const struct Remover {
        ~Remover() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } remover;
    return folder;
}

void writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Testing fclose before written closes the file even after a short write and catches a failed
    // flush.
    if (!file || std::fclose(file) != 0 || !written) {
        std::perror(("hshtab fuzz: cannot write " + path).c_str());
        std::abort();
    }
}

void expect(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "hshtab fuzz: expectation failed: %s\n", what);
    // abort skips static destructors, so the scratch folder stays behind.
    std::abort();
}

}  // namespace hshtab::fuzz
