// Appends, capacity and commitment of bucket buffers.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "builder/bucket_buffer.h"
#include "platform/reserved_memory.h"

namespace hshtab::builder {
namespace {

// Drives BucketBuffer to the edges of its capacity and of its committed memory, first with buffers
// that reserve for themselves and then with two that share one reservation. Content is compared
// byte for byte with a generated pattern, and an overflow is expected as a thrown int, which
// thrownBy turns into a return value. A refused append must leave size and content alone, so tests
// look at the buffer again, or go on filling it, after a refusal.
constexpr std::size_t kCapacity = BucketBuffer::kDefaultCapacity;

// The values repeat only every 251 bytes, a prime, so a piece of 65536 bytes copied to the wrong
// place does not match by chance. The seed shifts the sequence: 0 gives 0, 7, 14 and 1 gives 1, 8,
// 15.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed = 0) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t((i * 7 + seed) % 251);
    return bytes;
}

std::vector<std::uint8_t> contentOf(const BucketBuffer& buffer) {
    return {buffer.content().begin(), buffer.content().end()};
}

// Runs `append` and returns the int it throws, or 0.
template <class Append>
int thrownBy(Append append) {
    // Only an int is caught; an exception of another type passes through and fails the test.
    try {
        append();
    } catch (int code) {
        return code;
    }
    return 0;
}

TEST(BucketBuffer, SmallAppendsRunFarPastTheFirstCommit) {
    BucketBuffer buffer;
    const auto bytes = pattern(2 * BucketBuffer::kInitialCommit);
    buffer.append(bytes.data(), 1);
    // Taken after the first byte and compared once the content has outgrown the first commit, so a
    // pointer obtained early must stay valid.
    const std::uint8_t* start = buffer.content().data();
    for (std::size_t i = 1; i < bytes.size(); ++i) buffer.append(&bytes[i], 1);
    EXPECT_EQ(buffer.content().data(), start) << "the content never moves";
    EXPECT_EQ(contentOf(buffer), bytes);
}

TEST(BucketBuffer, OneAppendLargerThanTheFirstCommit) {
    BucketBuffer buffer;
    // A single append has to commit several times the first step at once, and the 17 puts its end
    // off a multiple of that step.
    const auto bytes = pattern(3 * BucketBuffer::kInitialCommit + 17);
    buffer.append(bytes.data(), std::uint32_t(bytes.size()));
    EXPECT_EQ(contentOf(buffer), bytes);
}

TEST(BucketBuffer, FillsToCapacityAndRefusesOneByteMore) {
    BucketBuffer buffer;
    const auto bytes = pattern(kCapacity);
    const std::uint32_t piece = 65536;
    // Leaves exactly one piece free: the capacity is 1048576 bytes, so 15 of 16 pieces go in and
    // 65536 bytes remain. The append of 65537 below is therefore one byte too long.
    for (std::size_t at = 0; at < kCapacity - piece; at += piece)
        buffer.append(&bytes[at], piece);
    // An append that would straddle the capacity writes nothing at all.
    const auto almost = contentOf(buffer);
    EXPECT_EQ(thrownBy([&] { buffer.append(bytes.data(), piece + 1); }), BucketBuffer::kOverflow);
    EXPECT_EQ(contentOf(buffer), almost);
    buffer.append(&bytes[kCapacity - piece], piece);
    ASSERT_EQ(buffer.size(), kCapacity);
    EXPECT_EQ(thrownBy([&] { buffer.append("x", 1); }), BucketBuffer::kOverflow);
    EXPECT_EQ(contentOf(buffer), bytes);
    EXPECT_EQ(thrownBy([&] { buffer.appendInPlace(1, [](std::uint8_t* out) { *out = 1; }); }),
              BucketBuffer::kOverflow);
    EXPECT_EQ(buffer.size(), kCapacity);
}

TEST(BucketBuffer, AppendOfNothingChangesNothing) {
    BucketBuffer empty;
    // A null pointer is accepted with size 0, and no memory is committed for it.
    empty.append(nullptr, 0);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.committed(), 0u);

    BucketBuffer full(4096);
    const auto bytes = pattern(4096);
    full.append(bytes.data(), 4096);
    // Being full is no error in itself; only an append that would pass the capacity throws.
    EXPECT_EQ(thrownBy([&] { full.append(bytes.data(), 0); }), 0);
    EXPECT_EQ(contentOf(full), bytes);
}

TEST(BucketBuffer, CapacityBelowTheFirstCommit) {
    BucketBuffer buffer(5000);
    const auto bytes = pattern(5000);
    buffer.append(bytes.data(), 4999);
    buffer.append(&bytes[4999], 1);
    EXPECT_EQ(thrownBy([&] { buffer.append("x", 1); }), BucketBuffer::kOverflow);
    EXPECT_EQ(contentOf(buffer), bytes);
    // The capacity is no multiple of a page, and still the committed size may not exceed it.
    EXPECT_LE(buffer.committed(), 5000u);
}

TEST(BucketBuffer, FailedReservationThrowsInsteadOfWriting) {
    // Nearly the whole address space, which cannot be reserved. The four pages left off keep the
    // size from wrapping round when it is rounded up to whole pages.
    BucketBuffer buffer(std::numeric_limits<std::size_t>::max() - 4 * platform::pageSize());
    ASSERT_EQ(buffer.content().data(), nullptr);
    buffer.append("x", 0);
    EXPECT_EQ(thrownBy([&] { buffer.append("x", 1); }), BucketBuffer::kOverflow);
    EXPECT_EQ(buffer.size(), 0u);
}

// Memory is committed only as content reaches it, never ahead of twice the content or
// beyond the capacity.
TEST(BucketBuffer, CommitsAsTheContentGrows) {
    BucketBuffer buffer;
    EXPECT_EQ(buffer.committed(), 0u);
    const auto bytes = pattern(kCapacity);
    std::size_t at = 0;
    // The steps add up to 1048576, the full capacity, and mix single bytes with large jumps.
    for (const std::size_t step : {1u, 99998u, 1u, 1u, 50000u, 300000u, 1000u, 597575u}) {
        buffer.append(&bytes[at], std::uint32_t(step));
        at += step;
        EXPECT_GE(buffer.committed(), buffer.size());
        // After one byte the bound is the first commit plus a page for rounding; once twice the
        // content is larger than that, it takes over.
        EXPECT_LE(buffer.committed(), std::max<std::size_t>(2 * buffer.size(),
                                                            BucketBuffer::kInitialCommit + platform::pageSize()));
        EXPECT_LE(buffer.committed(), kCapacity);
    }
    EXPECT_EQ(buffer.size(), kCapacity);
    EXPECT_EQ(contentOf(buffer), bytes);
}

TEST(BucketBuffer, SlicesOfOneReservationKeepApart) {
    // Declared before the buffers, so it is destroyed after them and outlives their use of it.
    const platform::ReservedMemory memory(2 * kCapacity);
    ASSERT_NE(memory.data(), nullptr);
    BucketBuffer first(memory, 0, kCapacity), second(memory, kCapacity, kCapacity);
    const auto a = pattern(kCapacity, 1), b = pattern(1000, 2);
    // The second slice is filled first, so a byte that `first` wrote past its end would land on
    // this content and show up in the comparison.
    second.append(b.data(), 1000);
    first.append(a.data(), std::uint32_t(kCapacity));
    EXPECT_EQ(thrownBy([&] { first.append("x", 1); }), BucketBuffer::kOverflow);
    EXPECT_EQ(contentOf(first), a);
    EXPECT_EQ(contentOf(second), b);
    EXPECT_EQ(second.content().data(), memory.data() + kCapacity);
}

}  // namespace
}  // namespace hshtab::builder
