// What the fuzz targets share: an exact-size copy of the input, a scratch folder for the files
// the readers open, and a check that ends the run the way a sanitizer does, so libFuzzer keeps
// the input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace hshtab::fuzz {

// The input in a heap block of exactly its size: libFuzzer's own buffer may have room behind
// it, where a read one byte past the end would go unseen.
class ExactCopy {
public:
    ExactCopy(const std::uint8_t* data, std::size_t size) : bytes_(new std::uint8_t[size]), size_(size) {
        std::copy(data, data + size, bytes_.get());
    }
    std::span<const std::uint8_t> bytes() const { return {bytes_.get(), size_}; }
    std::string_view text() const { return {reinterpret_cast<const char*>(bytes_.get()), size_}; }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_;
};

// A folder made once per process, in memory where the system offers it (/dev/shm), so the
// files each input becomes cost no disk writes; removed at exit.
const std::string& scratchFolder();

// Writes `bytes` as the whole of the file `path`; aborts when it cannot.
void writeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Prints `what` and aborts when `holds` is false: a wrong result is a finding like a crash.
void expect(bool holds, const char* what);

}  // namespace hshtab::fuzz
