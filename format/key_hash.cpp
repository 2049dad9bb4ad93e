// The key hash of table_format.h, read a word at a time: sums and tests of eight (with SSE2,
// sixteen) bytes at once, with fixed sets of loads for the usual key lengths.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "format/table_format.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hshtab::format {

namespace {

// Keys are summed eight bytes at a time. Neither the sum nor the test for unhashable bytes
// depends on where in a word a byte sits, so only dropping bytes depends on byte order.
// Fixed sets of overlapping loads for the usual key lengths (8 to 16, 17 to 32) keep the
// hash free of loops and of branches on the exact length, whose mispredictions would cost
// more than the sum.
constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kSpaces = 0x2020202020202020;
constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FF;

template <class Word>
Word loadWord(const char* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Masks that keep a word loaded from memory but for the `n` bytes that stood first there
// (index n, 0 to 8). Zero bytes add nothing to the sum and are neither spaces nor high.
constexpr std::array<std::uint64_t, 9> kDropLeading = [] {
    std::array<std::uint64_t, 9> masks{};
    for (std::size_t n = 0; n < 8; ++n) {
        if constexpr (std::endian::native == std::endian::little)
            masks[n] = ~std::uint64_t(0) << (8 * n);
        else
            masks[n] = ~std::uint64_t(0) >> (8 * n);
    }
    return masks;
}();

// The sum of a key's bytes and whether one is unhashable, gathered word by word.
class KeySum {
public:
    void add(std::uint64_t word) { addPair(word, 0); }
    // Two words at once: while their bytes are below 0x80, bytewise sums cannot carry (and
    // when one is not, the key is not hashed).
    void addPair(std::uint64_t first, std::uint64_t second) {
        // A byte of (word ^ spaces) - ones gets its high bit from a space, from a byte of
        // 0x81 and above, or from a borrow, which only a space starts; `word` adds 0x80 up.
        unhashable_ |= first | second | ((first ^ kSpaces) - kOnes) | ((second ^ kSpaces) - kOnes);
        const std::uint64_t both = first + second;
        lanes_ += (both & kEvenBytes) + ((both >> 8) & kEvenBytes);
    }
    // Empties the four 16-bit lanes, each of which holds up to 128 pairs' worth.
    void flush() {
        total_ += (lanes_ & 0xFFFF) + (lanes_ >> 16 & 0xFFFF) + (lanes_ >> 32 & 0xFFFF) + (lanes_ >> 48);
        lanes_ = 0;
    }
    // A part summed elsewhere, and whether it held an unhashable byte.
    void addSummed(std::uint64_t total, bool unhashable) {
        total_ += total;
        unhashable_ |= unhashable ? kHighBits : 0;
    }
    bool hashable() const { return (unhashable_ & kHighBits) == 0; }
    std::uint64_t total() {
        flush();
        return total_;
    }

private:
    std::uint64_t lanes_ = 0;
    std::uint64_t total_ = 0;
    std::uint64_t unhashable_ = 0;
};

// Keys of 8 to 16 bytes: the first eight and the last eight, less the overlap.
void addEightToSixteen(KeySum& sum, const char* key, std::size_t length) {
    sum.addPair(loadWord<std::uint64_t>(key),
                loadWord<std::uint64_t>(key + length - 8) & kDropLeading[16 - length]);
}

void addLongKey(KeySum& sum, const char* key, std::size_t length) {
    std::size_t done = 0;
    for (; length - done > 8; done += 8) {
        sum.add(loadWord<std::uint64_t>(key + done));
        if (done % 1024 == 0) sum.flush();
    }
    sum.add(loadWord<std::uint64_t>(key + length - 8) & kDropLeading[8 - (length - done)]);
}

// Keys of 4 to 7 bytes as two overlapping 4-byte words, the second less the overlap;
// shorter ones byte by byte.
void addShortKey(KeySum& sum, const char* key, std::size_t length) {
    if (length >= 4) {
        std::uint64_t last = loadWord<std::uint32_t>(key + length - 4);
        if constexpr (std::endian::native == std::endian::big) last <<= 32;  // first in memory
        sum.addPair(loadWord<std::uint32_t>(key), last & kDropLeading[8 - length]);
        return;
    }
    for (std::size_t i = 0; i < length; ++i) sum.add(std::uint8_t(key[i]));
}

#if defined(__SSE2__)
// With SSE2 (every x86-64), two overlapping 16-byte loads, the second less the overlap,
// summed by psadbw: fewer instructions than the words above.
constexpr std::array<std::uint8_t, 32> kKeepFrom = [] {
    std::array<std::uint8_t, 32> bytes{};
    for (std::size_t i = 16; i < 32; ++i) bytes[i] = 0xFF;
    return bytes;
}();

void addSeventeenToThirtyTwo(KeySum& sum, const char* key, std::size_t length) {
    auto load = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
    const __m128i first = load(key);
    const __m128i last = _mm_and_si128(load(key + length - 16), load(&kKeepFrom[length - 16]));
    const __m128i spaces = _mm_set1_epi8(' ');
    const __m128i unhashable = _mm_or_si128(_mm_or_si128(first, last),
        _mm_or_si128(_mm_cmpeq_epi8(first, spaces), _mm_cmpeq_epi8(last, spaces)));
    const __m128i zero = _mm_setzero_si128();
    const __m128i halves = _mm_add_epi64(_mm_sad_epu8(first, zero), _mm_sad_epu8(last, zero));
    const auto total = std::uint32_t(_mm_cvtsi128_si32(halves)) +
                       std::uint32_t(_mm_cvtsi128_si32(_mm_unpackhi_epi64(halves, halves)));
    sum.addSummed(total, _mm_movemask_epi8(unhashable) != 0);
}

#else
// Without SSE2, four overlapping words ending at the key's end at the latest, each less the
// bytes an earlier word holds, by key length less 17.
struct WordPlan {
    std::uint8_t at[4];
    std::uint8_t drop[4];
};
constexpr std::array<WordPlan, 16> kPlans = [] {
    std::array<WordPlan, 16> plans{};
    for (std::size_t length = 17; length <= 32; ++length) {
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t at = std::min(8 * i, length - 8);
            plans[length - 17].at[i] = std::uint8_t(at);
            plans[length - 17].drop[i] = std::uint8_t(std::min<std::size_t>(8, 8 * i - at));
        }
    }
    return plans;
}();

void addSeventeenToThirtyTwo(KeySum& sum, const char* key, std::size_t length) {
    const WordPlan& plan = kPlans[length - 17];
    auto word = [&](std::size_t i) {
        return loadWord<std::uint64_t>(key + plan.at[i]) & kDropLeading[plan.drop[i]];
    };
    sum.addPair(word(0), word(1));
    sum.addPair(word(2), word(3));
}
#endif

void addKey(KeySum& sum, const char* key, std::size_t length) {
    if (length - 8 <= 8)
        addEightToSixteen(sum, key, length);
    else if (length - 17 <= 15)
        addSeventeenToThirtyTwo(sum, key, length);
    else if (length > 32)
        addLongKey(sum, key, length);
    else
        addShortKey(sum, key, length);
}

}  // namespace

HashedKey hashKey(const char* key) {
    const std::size_t length = std::strlen(key);
    KeySum sum;
    addKey(sum, key, length);
    if (!sum.hashable()) return {-1, length};
    // Every byte is below 0x80, so each adds x - 30 as a signed byte would; unsigned
    // arithmetic wraps exactly like the two's-complement sum, without overflow.
    const auto bucketSum = std::uint32_t(sum.total() - 30 * std::uint64_t(length));
    return {int(bucketSum % kBucketCount), length};
}

}  // namespace hshtab::format
