// The two calls each platform gives the read policy of platform/file_read.cpp: how long an
// open file is, and one read from where the last one ended. Only the platform layer uses them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file_view.h"
#include "platform/status.h"

namespace hshtab::platform {

// The size of `file` now; it may change before it is read.
Status measureFile(const ReadOnlyFile& file, std::uint64_t& size);

// Reads at most `size` bytes into `into`: `got` is 0 only at the end of the file. A read the
// system interrupted before it read anything is repeated here.
Status readSome(const ReadOnlyFile& file, char* into, std::size_t size, std::size_t& got);

}  // namespace hshtab::platform
