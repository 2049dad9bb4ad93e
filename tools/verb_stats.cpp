// `hshtab stats TABLE`: how full a table is and how evenly its keys spread over the buckets.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "builder/bucket_load.h"
#include "catalog/duplicate_keys.h"
#include "format/table_view.h"
#include "tools/command.h"
#include "tools/input_file.h"
#include "tools/misplaced_file.h"

namespace hshtab::tool {
namespace {

using format::kBucketCount;

using builder::kBucketCapacity;
// The rows for buckets that hold records; the row of empty buckets comes on top of these once
// lengths are grouped.
constexpr std::size_t kHistogramRows = 16;
// The length in characters of the longest bar; the others are scaled to it.
constexpr std::size_t kBarWidth = 50;

struct BucketCounts {
    std::size_t records = 0;
    std::size_t bytes = 0;
};

// Filled by gather and complete only when that returns true. The totals run over all buckets.
struct TableStats {
    std::array<BucketCounts, kBucketCount> buckets{};
    std::size_t records = 0;
    std::size_t keyBytes = 0;
    std::size_t valueBytes = 0;
    std::size_t duplicates = 0;
    std::size_t comparisons = 0;  // records a lookup of every stored key passes, together
};

// False when a record is damaged.
bool gather(const format::TableView& view, TableStats& stats) {
    for (int b = 0; b < kBucketCount; ++b) {
        auto& bucket = stats.buckets[std::size_t(b)];
        bucket.bytes = view.bucket(b).size();
        // A new set for each bucket is enough: equal keys have equal hashes and so lie in the same
        // bucket.
        catalog::DuplicateKeys keys;
        // The walker stops both at the end of the bucket and at a damaged record, so the loop's
        // end alone proves nothing; fault() is asked afterwards to tell the two apart.
        format::RecordWalker walker(view.bucket(b));
        while (const auto record = walker.next()) {
            ++bucket.records;
            stats.keyBytes += record->key.size();
            stats.valueBytes += record->value.size();
            // The count was raised just above, so it is the place of this record in its bucket,
            // and a lookup compares that many records to reach it. A bucket of three adds 1 + 2 +
            // 3 = 6, on average 2 per key.
            stats.comparisons += bucket.records;
            // Counts repetitions, not keys: a key stored three times adds 2.
            if (keys.firstPlaceOf(record->key, record->offset)) ++stats.duplicates;
        }
        // The counts gathered so far stay in stats but are partial, so the caller must not print
        // them.
        if (walker.fault() != format::RecordFault::none) return false;
        stats.records += bucket.records;
    }
    return true;
}

const char* records(std::size_t n) { return n == 1 ? "record" : "records"; }

void printBucketExtremes(const TableStats& stats) {
    // Among equal buckets, min_element and max_element both give the first, so ties are reported
    // with the lowest bucket number.
    const auto byRecords = [](const BucketCounts& a, const BucketCounts& b) { return a.records < b.records; };
    const auto byBytes = [](const BucketCounts& a, const BucketCounts& b) { return a.bytes < b.bytes; };
    const auto& all = stats.buckets;
    const auto shortest = std::min_element(all.begin(), all.end(), byRecords);
    const auto longest = std::max_element(all.begin(), all.end(), byRecords);
    // Found separately from the longest, because a few long records can take more bytes than many
    // short ones, and the capacity is one of bytes.
    const auto largest = std::max_element(all.begin(), all.end(), byBytes);
    const auto empty = std::count_if(all.begin(), all.end(), [](const BucketCounts& b) { return b.records == 0; });
    std::printf("buckets:     %d, %td of them empty\n", kBucketCount, empty);
    std::printf("shortest:    %zu %s (bucket %td)\n", shortest->records, records(shortest->records),
                shortest - all.begin());
    std::printf("longest:     %zu %s (bucket %td)\n", longest->records, records(longest->records),
                longest - all.begin());
    std::printf("largest:     %zu bytes (bucket %td), of the %zu a bucket may hold\n", largest->bytes,
                largest - all.begin(), kBucketCapacity);
    // A table without records has no average; the line is left out instead of dividing by zero.
    if (stats.records > 0)
        std::printf("lookup cost: %.2f records compared on average to find a stored key\n",
                    double(stats.comparisons) / double(stats.records));
}

// Rows of records per bucket: one per length while they fit, else the empty buckets and
// then ranges of equal width.
void printHistogram(const TableStats& stats) {
    std::size_t longest = 0;
    for (const auto& b : stats.buckets) longest = std::max(longest, b.records);
    // Rounds up, so that 16 ranges always reach the longest bucket. A longest of 15 or 16 gives
    // width 1, 17 gives 2, and 40 gives (40 + 15) / 16 = 3.
    const std::size_t width = longest < kHistogramRows ? 1 : (longest + kHistogramRows - 1) / kHistogramRows;
    // Row 0 is kept for empty buckets, and the ranges start at 1. With width 3, lengths 1 to 3
    // fall in row 1, 4 to 6 in row 2, and 40 in 1 + 39 / 3 = 14. The highest row possible is 16,
    // which is why the array has one element more than kHistogramRows.
    const auto rowOf = [&](std::size_t n) { return width == 1 || n == 0 ? n / width : 1 + (n - 1) / width; };
    std::array<std::size_t, kHistogramRows + 1> rows{};
    for (const auto& b : stats.buckets) ++rows[rowOf(b.records)];
    const std::size_t tallest = *std::max_element(rows.begin(), rows.end());
    std::printf("\nrecords per bucket    buckets\n");
    // Ends at the row of the longest bucket, so no empty rows trail behind; empty rows in between
    // are printed.
    for (std::size_t row = 0; row <= rowOf(longest); ++row) {
        std::string lengths = "0";
        if (width == 1) {
            lengths = std::to_string(row);
        } else if (row > 0) {
            // The inverse of rowOf: row 2 with width 3 is labelled 4-6.
            lengths = std::to_string(1 + (row - 1) * width);
            lengths += '-';
            lengths += std::to_string(row * width);
        }
        // Multiplies before dividing, as integer division would otherwise drop nearly everything.
        // A row with few buckets still shows one mark: 3 buckets beside a tallest row of 200 give
        // 3 * 50 / 200 = 0, raised to 1. Only a row without buckets has no bar.
        const std::size_t bar = rows[row] == 0 ? 0 : std::max<std::size_t>(1, rows[row] * kBarWidth / tallest);
        std::printf("%18s %10zu %s\n", lengths.c_str(), rows[row], std::string(bar, '#').c_str());
    }
}

int runStats(const Invocation& call) {
    const char* path = call.operands()[0];
    if (isMisplaced(path, "TABLE", kTakesTable, call.diagnostics)) return kUsage;
    const InputFile input(path, call.diagnostics);
    const auto view = usableTable(path, input, call.diagnostics);
    if (!view) return kFailure;
    TableStats stats;
    // The whole table is walked before the first line is printed, so a damaged one yields an error
    // and no half-finished figures.
    if (!gather(*view, stats)) {
        call.diagnostics.report({path, 0, {}, base::Severity::error, "damaged-record",
                              std::string("not a usable table (a damaged record); `hshtab check ") + path +
                                  "` names the damage"});
        return kFailure;
    }
    std::printf("table:       %s\n", path);
    std::printf("file:        %zu bytes, %zu of them records\n", view->fileSize(), view->dataSize());
    std::printf("records:     %zu (keys %zu bytes, values %zu bytes)\n", stats.records, stats.keyBytes,
                stats.valueBytes);
    std::printf("duplicates:  %zu (later records of a key, which lookups never reach)\n", stats.duplicates);
    printBucketExtremes(stats);
    printHistogram(stats);
    // printf only fills a buffer, so a full disk or closed pipe may show up first at the flush.
    // Testing it keeps lost output from ending in success.
    return std::fflush(stdout) == 0 ? kSuccess : kFailure;
}

}  // namespace

extern const Verb kStatsVerb{
    "stats", "stats TABLE",
    "Prints how a table is filled: its size, the number of records and of duplicate keys,\n"
    "the shortest, longest and largest bucket, the records a lookup compares on average, and a\n"
    "histogram of records per bucket. The key hash is a sum of the key's bytes, so keys made\n"
    "of the same letters, or differing only by swapped characters, share a bucket: the\n"
    "histogram shows where keys crowd. The build fails where {bucket rule}.\n"
    "\n"
    "Exit status: 0, or 1 when the table cannot be read or is damaged (see `hshtab check`).",
    {}, runStats, 1, 1, "hsh"};

}  // namespace hshtab::tool
