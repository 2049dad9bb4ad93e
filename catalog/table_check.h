// A walk of a whole string table, as the reader (format/table_view.h) sees it, that names
// every damage with its place: header bytes, offset entries, and records by bucket and offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/finding.h"

namespace hshtab::catalog {

struct TableCheck {
    std::size_t records = 0;  // records read in full
    std::size_t damages = 0;  // findings that are errors

    bool isSound() const { return damages == 0; }
};

// Checks everything a table built from a source satisfies: the standard header, offsets
// that start at 0, never decrease and end exactly at the end of the file, records that fill
// their bucket, and keys that pass the key rule (key_rule.h) and hash to their bucket. A
// value holding a NUL is damage too: lookups would cut it. Each damage is an error, each
// duplicate key a warning, reported to `sink` for `file` with its place: "byte 440" in the
// header or offset table, "bucket 93, offset 12 (byte 1002)" in a bucket.
TableCheck checkTable(std::span<const std::uint8_t> bytes, base::FindingSink& sink, const std::string& file = {});

// The place of a byte of a bucket, as findings about tables name it.
std::string bucketPlace(int bucket, std::size_t offset, std::size_t fileOffset);

}  // namespace hshtab::catalog
