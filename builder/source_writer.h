// Writes the text source from which the build (table_builder.h) makes a given table again,
// byte for byte; the inverse of the build, for `hshtab dump`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "format/table_view.h"

namespace hshtab::builder {

// Something in a table that no source can express, and where it stands.
struct Inexpressible {
    int bucket;           // -1 for bytes outside every bucket
    std::size_t offset;   // of the record within its bucket (of the bytes, within the data area)
    std::string key;      // the record's key bytes; empty when the record cannot be read
    std::string reason;   // "the value holds \"$$\"", ...
};

struct WrittenSource {
    std::string text;                       // the source; incomplete when refused
    std::optional<Inexpressible> refusal;   // the first thing no source can express
};

// Every record as "$$KEY=VALUE" and a line feed, bucket by bucket in record order; the
// build files each back into its bucket in that order. Refuses a table that holds a key
// shorter than 2 bytes, with a space, a byte of 0x80 or above, a NUL, "=" or "$$", or in
// another bucket than its hash; a value with a NUL or "$$" or ending in CR or LF; a damaged
// record; or bytes outside every bucket.
WrittenSource writeSource(const format::TableView& table);

}  // namespace hshtab::builder
