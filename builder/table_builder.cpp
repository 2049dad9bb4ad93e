// The table builder; see table_builder.h.
#include "builder/table_builder.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "catalog/source_findings.h"
#include "platform/debug_trace.h"

namespace hshtab::builder {

namespace {

constexpr std::size_t kCapacity = BucketBuffer::kDefaultCapacity;

// The room each bucket gets in the table's reservation. Entries of a source never overlap,
// and each takes at least five of its bytes ("$$", two key bytes, "=") and at least as many
// bytes as its record less three, so no bucket of a source of `sourceSize` bytes can hold
// more than sourceSize * 8 / 5 bytes. Below 1 MiB that bound is all a bucket can ever use:
// a small source gets a small, dense reservation, which costs a fraction of the kernel's
// work of a sparse 233 MiB one, and reaches the 1 MiB limit no sooner.
std::size_t sliceFor(std::size_t sourceSize) {
    if (sourceSize >= kCapacity) return kCapacity;
    const std::size_t bound = sourceSize + sourceSize / 5 * 3 + format::kRecordOverhead;
    const std::size_t page = platform::pageSize();
    return std::min(kCapacity, (bound + page - 1) / page * page);
}

// A dense reservation whose slices are no larger than the 100,000 bytes each bucket commits
// first is committed whole at once: no more than the buckets' first commitments together,
// in one call instead of one per bucket. Returns how much of each slice is committed.
std::size_t commitSmallArena(const platform::ReservedMemory& arena, std::size_t slice) {
    if (!arena.data() || slice > BucketBuffer::kInitialCommit) return 0;
    return platform::commitMemory(arena.data(), arena.size()) ? slice : 0;
}

BucketBuffer bucketAt(const platform::ReservedMemory& arena, std::size_t index, std::size_t slice,
                      std::size_t committed) {
    if (arena.data()) return BucketBuffer(arena, index * slice, slice, committed);
    // Where no single range is to be had, each bucket reserves its own.
    return BucketBuffer(slice);
}

// Elements are built in index order from prvalues, so the buffers never move; an array
// destroys them in reverse order.
template <std::size_t... Index>
std::array<BucketBuffer, sizeof...(Index)> sliceBuckets(const platform::ReservedMemory& arena,
                                                        std::size_t slice,
                                                        std::index_sequence<Index...>) {
    const std::size_t committed = commitSmallArena(arena, slice);
    return {bucketAt(arena, Index, slice, committed)...};
}

// Thrown through the parser to end a build at the entry that overflows its bucket.
struct BucketFull {};

// The entries a source's header gives its table, less those whose key the source stores
// itself: a source's own entry always wins. They are few (one a kind of header line).
class HeaderAdditions {
public:
    explicit HeaderAdditions(std::span<const catalog::TableEntry> entries) : entries_(entries), held_(entries.size()) {}

    void stored(std::string_view key) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].key == key) held_[i] = true;
    }
    // Calls `add` with each entry the source does not hold, as a stored entry of no line.
    template <typename Add>
    void forMissing(Add add) const {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const auto hashed = format::hashKey(entries_[i].key.c_str());
            if (!held_[i] && hashed.bucket >= 0) add(SourceEntry{entries_[i].key, entries_[i].value, 0, hashed.bucket});
        }
    }

private:
    std::span<const catalog::TableEntry> entries_;
    std::vector<bool> held_;
};

// Files stored entries into the table and traces the keys that reach hashing, passing
// every finding on to the caller's observer first; then the header's entries.
class Collector final : public SourceObserver {
public:
    Collector(TableBuilder& table, platform::DebugTrace& trace, SourceObserver* next,
              std::span<const catalog::TableEntry> added)
        : table_(table), trace_(trace), next_(next), added_(added) {}

    void stored(const SourceEntry& entry) override {
        if (next_) next_->stored(entry);
        file(entry);
        added_.stored(entry.key);
    }
    void dropped(const DroppedEntry& entry) override {
        if (next_) next_->dropped(entry);
        if (catalog::reachesHashing(entry)) trace_.key(entry.key);
    }
    const BucketLoad& load() const { return load_; }

    void addMissing() {
        added_.forMissing([this](const SourceEntry& entry) { file(entry); });
    }

private:
    void file(const SourceEntry& entry) {
        trace_.key(entry.key);
        if (!load_.add(entry)) throw BucketFull{};
        table_.add(entry);
    }

    TableBuilder& table_;
    platform::DebugTrace& trace_;
    SourceObserver* next_;
    BucketLoad load_;
    HeaderAdditions added_;
};

// Sizes buckets while a check reads a source, and counts the header's entries it would add.
class LoadCounter final : public SourceObserver {
public:
    explicit LoadCounter(std::span<const catalog::TableEntry> added) : added_(added) {}

    void stored(const SourceEntry& entry) override {
        load_.add(entry);
        added_.stored(entry.key);
    }
    void dropped(const DroppedEntry&) override {}
    const BucketLoad& load() const { return load_; }

    std::size_t addMissing() {
        std::size_t count = 0;
        added_.forMissing([&](const SourceEntry& entry) {
            load_.add(entry);
            ++count;
        });
        return count;
    }

private:
    BucketLoad load_;
    HeaderAdditions added_;
};

}  // namespace

TableBuilder::TableBuilder(std::size_t sourceSize)
    : arena_(sliceFor(sourceSize) * format::kBucketCount),
      buckets_(sliceBuckets(arena_, sliceFor(sourceSize),
                            std::make_index_sequence<format::kBucketCount>{})) {}

void TableBuilder::add(const SourceEntry& entry) {
    const auto size = std::uint32_t(format::recordSize(entry.key.size(), entry.value.size()));
    buckets_[std::size_t(entry.bucket)].appendInPlace(size, [&](std::uint8_t* out) {
        format::encodeRecord(out, entry.key, entry.value);
    });
}

std::array<std::uint8_t, format::kDataStart> TableBuilder::frame() const {
    std::array<std::uint8_t, format::kDataStart> bytes{};
    const auto header = format::TableHeader::standard().encode();
    std::copy(header.begin(), header.end(), bytes.begin());
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < format::kOffsetCount; ++i) {
        format::store32(&bytes[format::kHeaderSize + 4 * i], offset);
        if (i < buckets_.size()) offset += std::uint32_t(buckets_[i].size());
    }
    return bytes;
}

platform::Status TableBuilder::write(const char* path, platform::ReplacementFile::Mode mode) const {
    const auto head = frame();
    std::array<platform::ConstBytes, 1 + format::kBucketCount> pieces;
    pieces[0] = head;
    for (int i = 0; i < format::kBucketCount; ++i) pieces[std::size_t(i) + 1] = bucket(i);
    platform::ReplacementFile file(path);
    if (auto written = file.write(pieces); !written.isOk()) return written;
    return file.commit(mode);
}

BuildResult buildTable(const char* sourcePath, const char* tablePath, SourceObserver* observer,
                       std::span<const catalog::TableEntry> added, UnreadableSource unreadable) {
    return buildTable(platform::FileContents(sourcePath), tablePath, observer, added, unreadable);
}

BuildResult buildTable(const platform::FileContents& source, const char* tablePath, SourceObserver* observer,
                       std::span<const catalog::TableEntry> added, UnreadableSource unreadable) {
    TableBuilder table(source.bytes().size());
    if (!source.status().isOk()) {
        const std::string why = source.status().message();
        // A mistyped source path must not wipe an existing table.
        if (platform::pathExists(tablePath))
            return {platform::Status::failure(why + "; " + tablePath + " is left as it was"), false, std::nullopt};
        if (unreadable == UnreadableSource::nothingWritten)
            return {platform::Status::failure(why + "; no table written"), false, std::nullopt};
        const auto written = table.write(tablePath, platform::ReplacementFile::Mode::createOnly);
        if (!written.isOk()) return {platform::Status::failure(why + "; " + written.message()), false, std::nullopt};
        return {platform::Status::failure(why + "; wrote an empty table to " + tablePath), true, std::nullopt};
    }
    platform::DebugTrace trace;
    Collector collector(table, trace, observer, added);
    try {
        const auto bytes = source.bytes();
        catalog::parseSource({bytes.data(), bytes.size()}, collector,
                             observer ? catalog::LineNumbers::counted : catalog::LineNumbers::notCounted);
        collector.addMissing();
    } catch (const BucketFull&) {
        const std::string untouched = std::string("no table written, ") + tablePath + " is left as it was";
        return {platform::Status::failure("a bucket outgrew " + std::to_string(kBucketCapacity) + " bytes; " + untouched),
                false, collector.load().overflow()};
    } catch (int code) {
        if (code != BucketBuffer::kOverflow) throw;
        return {platform::Status::failure(std::string("memory for a bucket cannot be committed; no table written, ") +
                                          tablePath + " is left as it was"),
                false, std::nullopt, true};
    }
    const auto written = table.write(tablePath, platform::ReplacementFile::Mode::replace);
    return {written, written.isOk(), std::nullopt};
}

SourceCheck checkSource(std::string_view text, const std::string& file, base::FindingSink& sink,
                        std::span<const catalog::TableEntry> added) {
    LoadCounter sizes(added);
    catalog::SourceFindings findings(file, sink, &sizes);
    catalog::parseSource(text, findings);
    const std::size_t addedCount = sizes.addMissing();
    SourceCheck check{findings.storedCount() + addedCount, findings.warningCount(), sizes.load().overflow()};
    if (check.overflow) sink.report(overflowFinding(file, *check.overflow, "the build fails"));
    return check;
}

}  // namespace hshtab::builder
