// Address space reserved without access and committed page by page, for buffers that grow
// in place without ever moving (builder/bucket_buffer.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace hshtab::platform {

// The unit in which memory is committed.
std::size_t pageSize();

// A range of address space, reserved with no access and released as a whole.
class ReservedMemory {
public:
    ReservedMemory() = default;
    // Reserves `size` bytes; data() stays null when the system refuses (or `size` is 0).
    explicit ReservedMemory(std::size_t size);
    ~ReservedMemory();
    ReservedMemory(const ReservedMemory&) = delete;
    ReservedMemory& operator=(const ReservedMemory&) = delete;

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void release();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Makes the pages that hold [address, address + length) readable and writable. They must lie
// within one reservation. False when the system grants no more memory.
bool commitMemory(std::uint8_t* address, std::size_t length);

}  // namespace hshtab::platform
