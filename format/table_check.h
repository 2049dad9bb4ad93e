// A walk of a whole string table, as the reader (table_view.h) sees it, that names every
// damage with its place: header bytes, offset entries, and records by bucket and offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hshtab::format {

struct TableFinding {
    static constexpr int kFrame = -1;  // the header or the offset table, not a bucket

    bool isDamage;           // false for a note on a sound table (a duplicate key)
    int bucket;              // kFrame, or the bucket the finding lies in
    std::size_t offset;      // within the bucket; for the frame the same as fileOffset
    std::size_t fileOffset;  // the byte of the file
    std::string message;
};

struct TableCheck {
    std::vector<TableFinding> findings;  // header, offsets, then bucket by bucket
    std::size_t records = 0;             // records read in full

    bool isSound() const;
};

// Checks everything a table built from a source satisfies: the standard header, offsets
// that start at 0, never decrease and end exactly at the end of the file, records that fill
// their bucket, and keys that are at least 2 bytes, hold no space, "=", NUL or byte of 0x80 or
// above, and hash to their bucket. A value holding a NUL is damage too: lookups would cut it.
TableCheck checkTable(std::span<const std::uint8_t> file);

// `text` in single quotes for messages, with bytes outside printable ASCII as \xNN and
// tab, CR and LF as \t, \r and \n; longer texts are cut after `limit` bytes with "...".
std::string quoted(std::string_view text, std::size_t limit = 60);

}  // namespace hshtab::format
