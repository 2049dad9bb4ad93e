// An append-only byte buffer at one fixed address, committing memory only as appends reach
// it; the table builder (table_builder.h) collects each bucket's records in one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/reserved_memory.h"

namespace hshtab::builder {

class BucketBuffer {
public:
    static constexpr std::size_t kDefaultCapacity = 1048576;
    static constexpr std::size_t kInitialCommit = 100000;
    // Thrown as a plain int when an append would exceed the capacity or memory for it
    // cannot be committed.
    static constexpr int kOverflow = 100;

    // Reserves `capacity` bytes of its own; the first 100,000 are committed by the first
    // append, so that a table's 233 buckets cost nothing until they are used. When the
    // reservation fails the buffer is empty and every append of bytes throws kOverflow.
    explicit BucketBuffer(std::size_t capacity = kDefaultCapacity);
    // The same over the `capacity` bytes at `offset` of `memory`, which must outlive it and
    // which it does not release; the first `committed` of them are committed already.
    BucketBuffer(const platform::ReservedMemory& memory, std::size_t offset, std::size_t capacity,
                 std::size_t committed = 0);
    BucketBuffer(const BucketBuffer&) = delete;
    BucketBuffer& operator=(const BucketBuffer&) = delete;

    // Appends the n bytes at `data`, all or none: on kOverflow the content is unchanged.
    void append(const void* data, std::uint32_t n);

    // Appends n bytes that `fill` writes to the pointer it is given, all or none.
    template <class Fill>
    void appendInPlace(std::uint32_t n, Fill&& fill) {
        if (n == 0) return;
        fill(claim(n));
        size_ += n;
    }

    std::span<const std::uint8_t> content() const { return {start_, size_}; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    // How many bytes from the start are readable and writable.
    std::size_t committed() const { return committed_; }

private:
    // The address of n more bytes, committed; throws kOverflow.
    std::uint8_t* claim(std::size_t n);

    platform::ReservedMemory own_;  // empty when the memory belongs to another
    std::uint8_t* start_;
    std::size_t capacity_;
    std::size_t size_ = 0;
    std::size_t committed_ = 0;
};

}  // namespace hshtab::builder
