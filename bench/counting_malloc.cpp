// Replaces malloc and its family by glibc's own allocator behind a counter. glibc sends its
// own inner allocations, and libstdc++'s operator new, to the replacement too.
#include "bench/counting_malloc.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

extern "C" {
// Entry points that glibc exports beneath the public names. The wrappers must call these, since
// calling malloc from its own replacement would recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {
// Constant-initialized, so it is ready even for allocations made while other globals are still
// being constructed.
std::atomic<std::size_t> allocations{0};
// Passes the block through unchanged and counts the call even when it is null. Relaxed order is
// enough because no other data is published through the counter.
void* counted(void* block) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return block;
}
}  // namespace

std::size_t hshtab::bench::allocationCount() { return allocations.load(); }

extern "C" {

void* malloc(std::size_t size) { return counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return counted(__libc_calloc(count, size)); }
void* realloc(void* block, std::size_t size) { return counted(__libc_realloc(block, size)); }
void free(void* block) { __libc_free(block); }
void* memalign(std::size_t alignment, std::size_t size) {
    return counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
void* valloc(std::size_t size) { return memalign(std::size_t(::getpagesize()), size); }
// Rounds the size up to whole pages: with 4096-byte pages, 5000 becomes 8192.
void* pvalloc(std::size_t size) {
    const auto page = std::size_t(::getpagesize());
    return memalign(page, (size + page - 1) / page * page);
}
int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    // A power of two shares no bit with itself minus one: 24 & 23 is 16, so 24 is refused.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    *block = memalign(alignment, size);
    return *block ? 0 : ENOMEM;
}

}  // extern "C"
