// The entry model; see catalog.h.
#include "catalog/catalog.h"

#include <algorithm>

#include "catalog/source_findings.h"
#include "catalog/source_parser.h"
#include "catalog/table_check.h"

namespace hshtab::catalog {

bool Entry::hasFlag(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

void Catalog::add(Entry entry) {
    first_.try_emplace(entry.key, entries_.size());
    entries_.push_back(std::move(entry));
}

const Entry* Catalog::find(std::string_view key) const {
    const auto found = first_.find(std::string(key));
    return found == first_.end() ? nullptr : &entries_[found->second];
}

namespace {

class EntryCollector final : public SourceObserver {
public:
    explicit EntryCollector(Catalog& catalog) : catalog_(catalog) {}

    void stored(const SourceEntry& entry) override {
        Entry e;
        e.key = entry.key;
        e.value = entry.value;
        e.line = entry.line;
        catalog_.add(std::move(e));
    }
    void dropped(const DroppedEntry&) override {}

private:
    Catalog& catalog_;
};

}  // namespace

Catalog readSource(std::string_view text, const std::string& file, FindingSink& sink) {
    Catalog catalog(file);
    EntryCollector collector(catalog);
    SourceFindings findings(file, sink, &collector);
    parseSource(text, findings);
    return catalog;
}

Catalog readTable(const format::TableView& table, const std::string& file, FindingSink& sink) {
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
                         Severity::error, "damaged-record",
                         std::string("damaged record: ") + format::describe(walker.fault())});
        }
    }
    return catalog;
}

}  // namespace hshtab::catalog
