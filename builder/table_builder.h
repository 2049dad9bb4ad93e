// Builds string tables from text sources: entries from source_parser.h are filed into 233
// bucket buffers and written as format/table_format.h lays tables out; format/table_view.h
// reads them back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "builder/bucket_buffer.h"
#include "builder/bucket_load.h"
#include "base/finding.h"
#include "catalog/source_header.h"
#include "catalog/source_parser.h"
#include "format/table_format.h"
#include "platform/file_io.h"
#include "platform/reserved_memory.h"
#include "platform/status.h"

namespace hshtab::builder {

using catalog::DroppedEntry;
using catalog::SourceEntry;
using catalog::SourceObserver;

// The records of a table being built, one bucket buffer per bucket. The buffers are slices
// of one reservation, so a build costs one reservation however many buckets it fills.
class TableBuilder {
public:
    // For a source of `sourceSize` bytes; each bucket may take up to 1 MiB of records, or
    // as much as a source of that size can give one bucket, whichever is less.
    explicit TableBuilder(std::size_t sourceSize = SIZE_MAX);
    TableBuilder(const TableBuilder&) = delete;
    TableBuilder& operator=(const TableBuilder&) = delete;

    // Appends the entry's record to its bucket; throws the int BucketBuffer::kOverflow when
    // the bucket would outgrow its capacity or its memory cannot be committed. Records of a bucket keep the order of their
    // adds, so the first of duplicate keys is the one lookups find.
    void add(const SourceEntry& entry);

    std::span<const std::uint8_t> bucket(int index) const {
        return buckets_[std::size_t(index)].content();
    }
    // The header and the 234 bucket offsets.
    std::array<std::uint8_t, format::kDataStart> frame() const;

    // Writes the table through a temporary file that takes the place of `path` only when
    // it is complete and flushed.
    platform::Status write(const char* path, platform::ReplacementFile::Mode mode) const;

private:
    platform::ReservedMemory arena_;  // declared first: it outlives the buffers in it
    std::array<BucketBuffer, format::kBucketCount> buckets_;
};

struct BuildResult {
    platform::Status status;  // ok, or why no table, or no new table, was written
    bool tableWritten;        // whether this build put a table at the table path
    std::optional<BucketOverflow> overflow = std::nullopt;  // the entry that outgrew its bucket
    bool outOfMemory = false;                // memory for a bucket could not be committed
};

// What a build of a source that cannot be read writes: createHash's empty table, but only
// where nothing stands at the table path yet; or nothing at all (the command's build, where
// a table that appears after a failed build would only hide the failure).
enum class UnreadableSource { emptyTable, nothingWritten };

// The whole build: reads the source with one read, parses it in place, and writes the
// table. A source that cannot be read, or that changes while it is read, gives what
// `unreadable` says; the result is then a failure all the same. Each finding of the
// parser also goes to `observer` when given, in source order; the build stops at an entry
// that would take its bucket past 1 MiB (the result names it; nothing is written). The keys
// are traced as platform/debug_trace.h says. `added` are entries the source's header gives
// the table (catalog/source_header.h): each goes in after the source's entries where the
// source stored none of its key. createHash adds none. Throws nothing but std::bad_alloc.
BuildResult buildTable(const char* sourcePath, const char* tablePath, SourceObserver* observer = nullptr,
                       std::span<const catalog::TableEntry> added = {},
                       UnreadableSource unreadable = UnreadableSource::emptyTable);
// The same over a source already read (the command reads it once, for its header and build).
BuildResult buildTable(const platform::FileContents& source, const char* tablePath, SourceObserver* observer = nullptr,
                       std::span<const catalog::TableEntry> added = {},
                       UnreadableSource unreadable = UnreadableSource::emptyTable);

}  // namespace hshtab::builder

namespace hshtab::builder {

struct SourceCheck {
    std::size_t stored = 0;    // entries a build would store, the header's included
    std::size_t warnings = 0;  // entries it would drop, and duplicate keys
    std::optional<BucketOverflow> overflow;
};

// What a build of `text` would report, without building: every finding of the source (as
// catalog/source_findings.h words them) and the bucket that would overflow, as an error;
// `added` as for buildTable, counted among the entries stored.
SourceCheck checkSource(std::string_view text, const std::string& file, base::FindingSink& sink,
                        std::span<const catalog::TableEntry> added = {});

}  // namespace hshtab::builder
