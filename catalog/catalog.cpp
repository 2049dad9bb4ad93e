// The entry model; see catalog.h.
#include "catalog/catalog.h"

#include <array>
#include <deque>

#include "catalog/source_findings.h"
#include "catalog/source_parser.h"
#include "catalog/table_check.h"
#include "hshtab_plural.hpp"

namespace hshtab::catalog {

void Catalog::reserve(std::size_t count) {
    entries_.reserve(count);
    firsts_.reserve(count);
    first_.reserve(count, [this](std::size_t i) { return entries_[i].key; });
}

const Entry& Catalog::add(Entry entry) {
    entries_.push_back(std::move(entry));
    const std::size_t first = first_.insert(entries_.back().key, entries_.size() - 1,
                                            [this](std::size_t i) { return entries_[i].key; });
    firsts_.push_back(first == entries_.size() - 1);
    return entries_[first];
}

const Entry& Catalog::addOwned(std::string key, std::string value, std::size_t line) {
    const std::string_view ownKey = owned_.emplace_back(std::move(key));
    const std::string_view ownValue = owned_.emplace_back(std::move(value));
    return add({ownKey, ownValue, line});
}

const Entry* Catalog::find(std::string_view key) const {
    const std::size_t first = first_.find(key, [this](std::size_t i) { return entries_[i].key; });
    return first == KeyIndex::kNone ? nullptr : &entries_[first];
}

namespace {

// Files the parser's entries into the catalog and finds duplicates by the catalog's own index,
// rather than by a second one. An entry is added a few entries after the parser hands it
// over, its index slot prefetched in the meantime: a large source otherwise waits for memory
// at nearly every entry. Findings wait too, each with the number of entries before it, so
// they still come in source order.
class EntryCollector final : public SourceObserver, public base::FindingSink {
public:
    EntryCollector(Catalog& catalog, base::FindingSink& sink) : catalog_(catalog), sink_(sink) {}

    void stored(const SourceEntry& entry) override {
        catalog_.prefetch(entry.key);
        if (received_ - added_ == kAhead) addOne();
        ahead_[received_++ % kAhead] = {entry.key, entry.value, entry.line};
    }
    void dropped(const DroppedEntry&) override {}
    void report(base::Finding finding) override { findings_.push_back({received_, std::move(finding)}); }

    // Adds and reports whatever still waits.
    void flush() {
        while (added_ < received_) addOne();
        reportUpTo(received_);
    }

private:
    static constexpr std::size_t kAhead = 16;

    struct WaitingFinding {
        std::size_t entriesBefore;
        base::Finding finding;
    };

    void reportUpTo(std::size_t entries) {
        while (!findings_.empty() && findings_.front().entriesBefore <= entries) {
            sink_.report(std::move(findings_.front().finding));
            findings_.pop_front();
        }
    }
    void addOne() {
        reportUpTo(added_);
        const Entry& entry = ahead_[added_++ % kAhead];
        const Entry& first = catalog_.add(entry);
        if (&first != &catalog_.entries().back())
            sink_.report({catalog_.file(), entry.line, {}, base::Severity::warning, "duplicate-key",
                          describeDuplicate(first.key, first.line)});
    }

    Catalog& catalog_;
    base::FindingSink& sink_;
    std::array<Entry, kAhead> ahead_;
    std::size_t received_ = 0;  // entries from the parser
    std::size_t added_ = 0;     // of them, added to the catalog
    std::deque<WaitingFinding> findings_;
};

// At least as many as the entries a source holds: each begins at a "$$". Reserving them spares
// the moves of a growing catalog, which cost more than this pass over the text.
std::size_t markersIn(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("$$"); at != std::string_view::npos; at = text.find("$$", at + 2)) ++count;
    return count;
}

}  // namespace

Catalog readSource(std::string_view text, const std::string& file, base::FindingSink& sink) {
    Catalog catalog(file);
    catalog.setHeader(readSourceHeader(text, file, sink));
    const std::size_t markers = markersIn(text);
    catalog.reserve(markers);
    EntryCollector collector(catalog, sink);
    SourceFindings findings(file, collector, &collector, DuplicateCheck::byNext);
    parseSource(text, findings);
    collector.flush();
    return catalog;
}

Catalog readTable(const format::TableView& table, const std::string& file, base::FindingSink& sink) {
    Catalog catalog(file);
    for (int bucket = 0; bucket < format::kBucketCount; ++bucket) {
        format::RecordWalker walker(table.bucket(bucket));
        while (const auto record = walker.next()) {
            catalog.add({record->key, record->value, 0});
        }
        if (walker.fault() != format::RecordFault::none) {
            const std::size_t offset = walker.position();
            sink.report({file, 0, bucketPlace(bucket, offset, format::kDataStart + table.bucketOffset(bucket) + offset),
                         base::Severity::error, "damaged-record",
                         std::string("damaged record: ") + format::describe(walker.fault())});
        }
    }
    return catalog;
}

std::optional<std::string_view> ownRuleText(const Catalog& catalog) {
    if (catalog.header().pluralForms) return std::string_view(*catalog.header().pluralForms);
    if (const Entry* entry = catalog.find(plural::kRuleKey)) return entry->value;
    return std::nullopt;
}

}  // namespace hshtab::catalog
