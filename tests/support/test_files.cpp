// Test helpers; see test_files.h.
#include "support/test_files.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace hshtab::testing {

// Gives each TempDir a folder of its own and moves whole files in and out as raw bytes. The folder
// name joins a random number, a clock reading and a counter shared by the process, so two folders
// of one process differ even if the other parts agree. The folder exists from construction to
// destruction, so paths from file() are of use only while the object lives.
TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto name = "hshtab-test-" + std::to_string(random()) + "-" + std::to_string(stamp) +
                      "-" + std::to_string(counter++);
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // must not leave a destructor; a folder that cannot be removed stays behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const { return (path_ / name).string(); }

void writeFile(const std::string& path, const Bytes& bytes) {
    // Binary mode keeps Windows from turning LF into CR LF, which would alter table bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void writeFile(const std::string& path, std::string_view text) { writeFile(path, toBytes(text)); }

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes toBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

}  // namespace hshtab::testing
