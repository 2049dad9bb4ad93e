// Counts the allocations the process makes, through a replacement of the C allocator.
#pragma once

#include <cstddef>

namespace hshtab::bench {

// Calls of malloc, calloc, realloc and the aligned forms so far (operator new uses malloc).
std::size_t allocationCount();

}  // namespace hshtab::bench
