// The entry model every translation tool works on: the entries of one file (a source or a
// table), each a key, a value and its line, viewing the file's own bytes where it can.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/finding.h"
#include "catalog/key_index.h"
#include "catalog/source_header.h"
#include "format/table_view.h"

namespace hshtab::catalog {

// Key and value view text that outlives the catalog holding the entry: the file it was read
// from (see Catalog::holdText) or text the catalog keeps (Catalog::addOwned).
struct Entry {
    std::string_view key;
    std::string_view value;
    std::size_t line = 0;  // of its "$$" in a source; 0 in a table
};

// Entries whose keys start with "LS_" are the table's own (its language, its plural rule),
// not texts of the program: no translation, template or count takes them as texts.
inline bool isTableOwnKey(std::string_view key) { return key.substr(0, 3) == "LS_"; }

// The entries of one file in file order, duplicates kept. Moving a catalog keeps its entries
// valid; it is not copied, since its entries may view text it keeps.
class Catalog {
public:
    Catalog() = default;
    explicit Catalog(std::string file) : file_(std::move(file)) {}
    Catalog(Catalog&&) = default;
    Catalog& operator=(Catalog&&) = default;
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    const std::string& file() const { return file_; }
    const std::vector<Entry>& entries() const { return entries_; }
    // What a source says before its first entry (source_header.h); empty for tables.
    const SourceHeader& header() const { return header_; }
    void setHeader(SourceHeader header) { header_ = std::move(header); }
    std::size_t size() const { return entries_.size(); }

    // Appends an entry whose text outlives the catalog; of two entries with one key, find()
    // keeps returning the first, as lookups do. Returns the first entry with the key (the new
    // one when it is the first).
    const Entry& add(Entry entry);
    // Appends an entry of text made for it (decoded, converted), which the catalog keeps.
    const Entry& addOwned(std::string key, std::string value, std::size_t line = 0);
    // Keeps `owner`, what holds the text that the entries view (a mapped file), as long as
    // the catalog lives.
    void holdText(std::shared_ptr<const void> owner) { owners_.push_back(std::move(owner)); }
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
    std::deque<std::string> owned_;  // texts of addOwned; a deque never moves its strings
    std::vector<std::shared_ptr<const void>> owners_;
};

// The stored entries of a source, in source order, with the lines of their "$$", and its
// header; they view `text`, which must outlive the catalog (or be held by it). What the
// build would drop, every duplicate and each malformed header line is reported to `sink` as
// a warning, worded as the build words it.
Catalog readSource(std::string_view text, const std::string& file, base::FindingSink& sink);

// The records of a table, bucket by bucket, as entries without lines, viewing the table's
// bytes. A damaged record ends its bucket; each such damage is reported to `sink` as an error
// naming its place.
Catalog readTable(const format::TableView& table, const std::string& file, base::FindingSink& sink);

// The text of a catalog's own plural rule: its header's plural-forms line (a source), else its
// LS_PLURALFORMS entry (a table); nothing without one.
std::optional<std::string_view> ownRuleText(const Catalog& catalog);

}  // namespace hshtab::catalog
