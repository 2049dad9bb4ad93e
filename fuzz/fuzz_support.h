// What the fuzz targets share: a scratch folder for the files the readers open, and a check
// that ends the run the way a sanitizer does, so libFuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace hshtab::fuzz {

// A folder made once per process, in memory where the system offers it (/dev/shm), so the
// files each input becomes cost no disk writes; removed at exit.
const std::string& scratchFolder();

// Writes `bytes` as the whole of the file `path`; aborts when it cannot.
void writeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Prints `what` and aborts when `holds` is false: a wrong result is a finding like a crash.
void expect(bool holds, const char* what);

}  // namespace hshtab::fuzz
