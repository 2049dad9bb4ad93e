// The entry model every translation tool works on: the entries of one file (a source, a
// table, a PO file), each with its place in the file and what PO files add to it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/finding.h"
#include "catalog/key_index.h"
#include "catalog/source_header.h"
#include "format/table_view.h"

namespace hshtab::catalog {

struct Entry {
    std::string key;
    std::string value;
    std::size_t line = 0;  // of its "$$" (sources) or its msgctxt (PO); 0 in a table

    // What PO files add; empty for sources and tables.
    std::vector<std::string> translatorComments;  // "# " lines, without the "# "
    std::vector<std::string> extractedComments;   // "#." lines
    std::vector<std::string> references;          // "#:" items, "strings.txt:12"
    std::vector<std::string> flags;               // "#," items, "fuzzy", "c-format"

    bool hasFlag(std::string_view flag) const;
};

// The entries of one file in file order, duplicates kept.
class Catalog {
public:
    Catalog() = default;
    explicit Catalog(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    const std::vector<Entry>& entries() const { return entries_; }
    // What a source says before its first entry (source_header.h); empty for tables.
    const SourceHeader& header() const { return header_; }
    void setHeader(SourceHeader header) { header_ = std::move(header); }
    std::size_t size() const { return entries_.size(); }

    // Appends an entry; of two entries with one key, find() keeps returning the first, as
    // lookups do. Returns the first entry with the key (the new one when it is the first).
    const Entry& add(Entry entry);
    // Whether `entry`, one of entries(), is the first with its key: the one find() returns.
    bool isFirst(const Entry& entry) const { return firsts_[std::size_t(&entry - entries_.data())]; }
    // Room for `count` entries without moving them again.
    void reserve(std::size_t count);
    // The first entry with `key`, or null.
    const Entry* find(std::string_view key) const;
    // Starts loading what add() and find() of `key` will read (see KeyIndex::prefetch).
    void prefetch(std::string_view key) const { first_.prefetch(key); }

private:
    std::string file_;
    SourceHeader header_;
    std::vector<Entry> entries_;
    KeyIndex first_;             // of the entries
    std::vector<bool> firsts_;   // by entry: whether it is the first of its key
};

// The stored entries of a source, in source order, with the lines of their "$$", and its
// header. What the build would drop, every duplicate and each malformed header line is
// reported to `sink` as a warning, worded as the build words it.
Catalog readSource(std::string_view text, const std::string& file, base::FindingSink& sink);

// The records of a table, bucket by bucket, as entries without lines. A damaged record ends
// its bucket; each such damage is reported to `sink` as an error naming its place.
Catalog readTable(const format::TableView& table, const std::string& file, base::FindingSink& sink);

}  // namespace hshtab::catalog
