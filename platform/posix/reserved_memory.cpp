// Reserved memory with mmap(PROT_NONE, MAP_NORESERVE), committed with mprotect.
#include "platform/reserved_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace hshtab::platform {

std::size_t pageSize() {
    static const std::size_t size = std::size_t(::sysconf(_SC_PAGESIZE));
    return size;
}

ReservedMemory::ReservedMemory(std::size_t size) {
    if (size == 0) return;
    // PROT_NONE makes the range address space only: touching a page faults until commitMemory has
    // opened it.
    void* range = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
    if (range == MAP_FAILED) return;
    data_ = static_cast<std::uint8_t*>(range);
    size_ = size;
}

ReservedMemory::~ReservedMemory() { release(); }

void ReservedMemory::release() {
    // Clearing both members afterwards makes a second call harmless, as when the destructor
    // follows an explicit release.
    if (data_) ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

bool commitMemory(std::uint8_t* address, std::size_t length) {
    if (length == 0) return true;
    // mprotect demands a page-aligned start but rounds the length up itself. With 4096-byte pages,
    // address 0x5010 and length 0x20 give 0x5000 and 0x30, which opens the whole page.
    const auto first = reinterpret_cast<std::uintptr_t>(address) & ~(pageSize() - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(address) + length;
    return ::mprotect(reinterpret_cast<void*>(first), end - first, PROT_READ | PROT_WRITE) == 0;
}

}  // namespace hshtab::platform
