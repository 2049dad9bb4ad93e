// Reserved memory with VirtualAlloc (MEM_RESERVE, then MEM_COMMIT) and VirtualFree.
#include "platform/reserved_memory.h"

#include <windows.h>

#include <utility>

namespace hshtab::platform {

std::size_t pageSize() {
    static const std::size_t size = [] {
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        return std::size_t(info.dwPageSize);
    }();
    return size;
}

ReservedMemory::ReservedMemory(std::size_t size) {
    if (size == 0) return;
    void* range = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
    if (!range) return;
    data_ = static_cast<std::uint8_t*>(range);
    size_ = size;
}

ReservedMemory::~ReservedMemory() { release(); }

void ReservedMemory::release() {
    if (data_) VirtualFree(data_, 0, MEM_RELEASE);
    data_ = nullptr;
    size_ = 0;
}

// VirtualAlloc commits every page that holds a byte of the range.
bool commitMemory(std::uint8_t* address, std::size_t length) {
    if (length == 0) return true;
    return VirtualAlloc(address, length, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

}  // namespace hshtab::platform
