// The bucket buffer; see bucket_buffer.h.
#include "builder/bucket_buffer.h"

#include <algorithm>
#include <cstring>

namespace hshtab::builder {

namespace {
std::size_t roundUpToPage(std::size_t n) {
    const std::size_t page = platform::pageSize();
    return (n + page - 1) / page * page;
}
}  // namespace

BucketBuffer::BucketBuffer(std::size_t capacity)
    : own_(capacity), start_(own_.data()), capacity_(capacity) {}

BucketBuffer::BucketBuffer(const platform::ReservedMemory& memory, std::size_t offset,
                           std::size_t capacity, std::size_t committed)
    : start_(memory.data() ? memory.data() + offset : nullptr),
      capacity_(capacity),
      committed_(start_ ? std::min(committed, capacity) : 0) {}

void BucketBuffer::append(const void* data, std::uint32_t n) {
    if (n == 0) return;
    std::memcpy(claim(n), data, n);
    size_ += n;
}

// The first commit takes the first 100,000 bytes (or more, for a larger append); each later
// one exactly the pages that the append reaches into. Nothing beyond the capacity is ever
// committed.
std::uint8_t* BucketBuffer::claim(std::size_t n) {
    if (n > capacity_ - size_) throw int{kOverflow};
    const std::size_t end = size_ + n;
    if (end > committed_) {
        const std::size_t first = std::min(std::max(end, kInitialCommit), capacity_);
        const std::size_t target = committed_ == 0 ? first : end;
        if (!start_ || !platform::commitMemory(start_ + committed_, target - committed_))
            throw int{kOverflow};
        committed_ = std::min(roundUpToPage(target), capacity_);
    }
    return start_ + size_;
}

}  // namespace hshtab::builder
