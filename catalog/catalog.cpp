// The entry model; see catalog.h.
#include "catalog/catalog.h"

#include <algorithm>
#include <deque>
#include <variant>

#include "catalog/source_findings.h"
#include "catalog/source_parser.h"
#include "catalog/table_check.h"

namespace hshtab::catalog {

bool Entry::hasFlag(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

void Catalog::reserve(std::size_t count) {
    entries_.reserve(count);
    firsts_.reserve(count);
    first_.reserve(count, [this](std::size_t i) -> const std::string& { return entries_[i].key; });
}

const Entry& Catalog::add(Entry entry) {
    entries_.push_back(std::move(entry));
    const std::size_t first = first_.insert(entries_.back().key, entries_.size() - 1,
                                            [this](std::size_t i) -> const std::string& { return entries_[i].key; });
    firsts_.push_back(first == entries_.size() - 1);
    return entries_[first];
}

const Entry* Catalog::find(std::string_view key) const {
    const std::size_t first = first_.find(key, [this](std::size_t i) -> const std::string& { return entries_[i].key; });
    return first == KeyIndex::kNone ? nullptr : &entries_[first];
}

namespace {

// Files the parser's entries into the catalog and finds duplicates by the catalog's own index,
// rather than by a second one. An entry is added a few entries after the parser hands it
// over, its index slot prefetched in the meantime: a large source otherwise waits for memory
// at nearly every entry. Findings wait in the same queue, so they still come in source order.
class EntryCollector final : public SourceObserver, public base::FindingSink {
public:
    EntryCollector(Catalog& catalog, base::FindingSink& sink) : catalog_(catalog), sink_(sink) {}

    void stored(const SourceEntry& entry) override {
        catalog_.prefetch(entry.key);
        Entry e;
        e.key = entry.key;
        e.value = entry.value;
        e.line = entry.line;
        push(std::move(e));
    }
    void dropped(const DroppedEntry&) override {}
    void report(base::Finding finding) override { push(std::move(finding)); }

    // Adds and reports whatever still waits.
    void flush() {
        while (!waiting_.empty()) pop();
    }

private:
    static constexpr std::size_t kAhead = 16;

    void push(std::variant<Entry, base::Finding> item) {
        waiting_.push_back(std::move(item));
        if (waiting_.size() > kAhead) pop();
    }
    void pop() {
        auto item = std::move(waiting_.front());
        waiting_.pop_front();
        if (auto* finding = std::get_if<base::Finding>(&item)) return sink_.report(std::move(*finding));
        Entry& entry = std::get<Entry>(item);
        const std::size_t line = entry.line;
        const Entry& first = catalog_.add(std::move(entry));
        if (&first != &catalog_.entries().back())
            sink_.report({catalog_.file(), line, {}, base::Severity::warning, "duplicate-key",
                          describeDuplicate(first.key, first.line)});
    }

    Catalog& catalog_;
    base::FindingSink& sink_;
    std::deque<std::variant<Entry, base::Finding>> waiting_;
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
            Entry e;
            e.key = record->key;
            e.value = record->value;
            catalog.add(std::move(e));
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

}  // namespace hshtab::catalog
