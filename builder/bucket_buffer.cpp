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
                           std::size_t capacity)
    : start_(memory.data() ? memory.data() + offset : nullptr), capacity_(capacity) {}

void BucketBuffer::append(const void* data, std::uint32_t n) {
    if (n == 0) return;
    std::memcpy(claim(n), data, n);
    size_ += n;
}

// The first commit takes at least the first 100,000 bytes, and each later one at least
// doubles what is committed, so even a bucket that grows by small appends commits only a
// handful of times; nothing beyond the capacity is ever committed.
std::uint8_t* BucketBuffer::claim(std::size_t n) {
    if (n > capacity_ - size_) throw int{kOverflow};
    const std::size_t end = size_ + n;
    if (end > committed_) {
        const std::size_t step = committed_ == 0 ? kInitialCommit : 2 * committed_;
        const std::size_t target = std::max(end, std::min(step, capacity_));
        if (!start_ || !platform::commitMemory(start_ + committed_, target - committed_))
            throw int{kOverflow};
        committed_ = std::min(roundUpToPage(target), capacity_);
    }
    return start_ + size_;
}

}  // namespace hshtab::builder
