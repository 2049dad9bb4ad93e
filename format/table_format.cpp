// The string-table header and key hash; see table_format.h.
#include "format/table_format.h"

namespace hshtab::format {

TableHeader TableHeader::standard() {
    TableHeader header;
    std::memcpy(header.title, kTitle, sizeof header.title);
    return header;
}

TableHeader TableHeader::decode(std::span<const std::uint8_t, kHeaderSize> bytes) {
    TableHeader header;
    header.signature = load16(&bytes[0]);
    header.headerSize = load16(&bytes[2]);
    std::memcpy(header.title, &bytes[4], sizeof header.title);
    header.bucketCount = load32(&bytes[36]);
    return header;
}

std::array<std::uint8_t, kHeaderSize> TableHeader::encode() const {
    std::array<std::uint8_t, kHeaderSize> bytes{};
    store16(&bytes[0], signature);
    store16(&bytes[2], headerSize);
    std::memcpy(&bytes[4], title, sizeof title);
    store32(&bytes[36], bucketCount);
    return bytes;
}

bool TableHeader::isStandard() const {
    return signature == kSignature && headerSize == kHeaderSize &&
           std::strncmp(title, kTitle, sizeof title) == 0 &&
           bucketCount == std::uint32_t(kBucketCount);
}

bool hasTableHeader(std::span<const std::uint8_t> file) {
    if (file.size() < kHeaderSize) return false;
    return TableHeader::decode(file.first<kHeaderSize>()).isStandard();
}

HashedKey hashKey(const char* key) {
    // Unsigned arithmetic wraps exactly like the two's-complement sum, without overflow.
    std::uint32_t sum = 0;
    const char* p = key;
    for (; *p != '\0'; ++p) {
        const auto x = static_cast<signed char>(*p);
        if (x == ' ' || x < 0) {
            while (*p != '\0') ++p;
            return {-1, std::size_t(p - key)};
        }
        sum += std::uint32_t(x - 30);
    }
    return {int(sum % kBucketCount), std::size_t(p - key)};
}

}  // namespace hshtab::format
