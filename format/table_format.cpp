// The string-table header; see table_format.h (the key hash is in key_hash.cpp).
#include "format/table_format.h"

namespace hshtab::format {

// Converts the table header between its fields and little-endian bytes at offsets 0, 2, 4 and 36,
// and recognises a file by decoding its first 40 bytes and comparing the fields.
TableHeader TableHeader::standard() {
    TableHeader header;
    // The other fields already hold their standard values from the default initializers; only the
    // title starts out zeroed.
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
    // first<kHeaderSize>() has the precondition that 40 bytes exist, so a 39-byte file must be
    // turned away before it.
    if (file.size() < kHeaderSize) return false;
    return TableHeader::decode(file.first<kHeaderSize>()).isStandard();
}

}  // namespace hshtab::format
