// Writes the text source from which the build (builder/table_builder.h) makes a given table
// again, byte for byte; the inverse of the build, for `hshtab dump`. source_parser.h reads
// what it writes.
#pragma once

#include <optional>
#include <string>

#include "base/finding.h"
#include "format/table_view.h"

namespace hshtab::catalog {

struct WrittenSource {
    std::string text;                 // the source; incomplete when refused
    std::optional<base::Finding> refusal;   // the first thing no source can express, as an error
                                      // with its place and no file
};

// Every record as "$$KEY=VALUE" and a line feed, bucket by bucket in record order; the
// build files each back into its bucket in that order. Refuses a table that holds a key the
// key rule (key_rule.h) rejects or that stands in another bucket than its hash; a value with
// a NUL or "$$" or ending in CR or LF; a damaged record; or bytes outside every bucket.
WrittenSource writeSource(const format::TableView& table);

}  // namespace hshtab::catalog
