// The tests' own table writer; see table_writer.h.
#include "support/table_writer.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace hshtab::testing {

// Builds the bytes of a string table: a header, the bucket offsets, then the records bucket by
// bucket. This hash sums each byte less 30 and takes the sum modulo 233, so "AB" gives 35 + 36 =
// 71; a space or a byte above 127 gives -1. add files a record under that bucket, addRaw appends
// bytes unchecked, and bytes lays everything out, with the records of a bucket in the order they
// were added.
int referenceKeyHash(std::string_view key) {
    std::int64_t sum = 0;
    for (char c : key) {
        const int x = static_cast<signed char>(c);
        if (x == 32 || x < 0) return -1;
        sum += x - 30;
    }
    // A negative sum wraps to unsigned before the remainder: the single byte 1 sums to -29,
    // becomes 4294967267 and lands in bucket 212.
    const auto asUnsigned = static_cast<std::uint32_t>(static_cast<std::int32_t>(sum));
    return int(asUnsigned % 233u);
}

namespace {
void put32(Bytes& out, std::size_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
}  // namespace

Bytes TableWriter::record(std::string_view key, std::string_view value) {
    // Key and value each take a two-byte length, low byte first, their bytes and a NUL that the
    // length leaves out. The NULs come from the zero fill: "a" and "bc" give 1 0 a 0 2 0 b c 0,
    // nine bytes.
    Bytes out(key.size() + value.size() + 6, 0);
    out[0] = std::uint8_t(key.size());
    out[1] = std::uint8_t(key.size() >> 8);
    std::copy(key.begin(), key.end(), out.begin() + 2);
    out[key.size() + 3] = std::uint8_t(value.size());
    out[key.size() + 4] = std::uint8_t(value.size() >> 8);
    std::copy(value.begin(), value.end(), out.begin() + std::ptrdiff_t(key.size()) + 5);
    return out;
}

Bytes TableWriter::header() {
    Bytes out{0x40, 0x07, 40, 0};
    const std::string title = "string table - Tarnvellion     ";
    out.insert(out.end(), title.begin(), title.end());
    out.push_back(0);
    put32(out, 233);
    return out;
}

TableWriter& TableWriter::add(std::string_view key, std::string_view value) {
    const int bucket = referenceKeyHash(key);
    if (bucket < 0) throw std::invalid_argument("unhashable key");
    return addRaw(bucket, record(key, value));
}

TableWriter& TableWriter::addRaw(int bucket, const Bytes& bytes) {
    // at() throws for a bucket outside 0 to 232; a negative one turns into a huge index and throws
    // too.
    auto& target = buckets_.at(std::size_t(bucket));
    target.insert(target.end(), bytes.begin(), bytes.end());
    return *this;
}

Bytes TableWriter::bytes() const {
    Bytes out = header();
    std::size_t offset = 0;
    // With the leading 0 there are 234 offsets, so bucket i runs from offset i to offset i + 1,
    // and an empty bucket has two equal ones.
    put32(out, 0);
    for (const auto& bucket : buckets_) {
        offset += bucket.size();
        put32(out, offset);
    }
    for (const auto& bucket : buckets_) out.insert(out.end(), bucket.begin(), bucket.end());
    return out;
}

}  // namespace hshtab::testing
