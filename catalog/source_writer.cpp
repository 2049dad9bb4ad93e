// The source writer; see source_writer.h.
#include "catalog/source_writer.h"

#include <string_view>

#include "format/key_rule.h"
#include "catalog/table_check.h"

namespace hshtab::catalog {

namespace {

bool holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Why the parser would not give back this key in this bucket; empty when it would.
std::string keyFaultIn(std::string_view key, int bucket) {
    if (const auto fault = format::keyFault(key)) return std::string("the key ") + describe(*fault);
    if (format::keyHash(key) != bucket) return "the record is not in its key's bucket";
    return {};
}

// Why the parser would not give back this value; empty when it would.
std::string valueFault(std::string_view value) {
    // The length is explicit because a view made from the bare literal would stop at its NUL and
    // be empty, and an empty part is found in every text.
    if (holds(value, std::string_view("\0", 1))) return "the value holds a NUL byte";
    if (holds(value, "$$")) return "the value holds \"$$\", which would begin a new entry";
    // Line breaks inside a value survive the parser; it strips just the run at the end.
    if (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        return "the value ends in a line break, which the build removes";
    return {};
}

base::Finding refusal(std::string place, std::string text) {
    return {{}, 0, std::move(place), base::Severity::error, "inexpressible", std::move(text)};
}

// Gives the offset within the data area and the byte in the file: the data starts at byte 976, so
// offset 24 is byte 1000.
std::string dataPlace(std::size_t offset) {
    return "data offset " + std::to_string(offset) + " (byte " + std::to_string(format::kDataStart + offset) + ")";
}

// Bytes before the first bucket or after the last belong to no record, so the walk in
// writeSource() would drop them silently.
std::optional<base::Finding> outsideBuckets(const format::TableView& table) {
    if (table.bucketOffset(0) != 0)
        return refusal(dataPlace(0), "the data area begins with bytes outside every bucket");
    const std::size_t end = format::kDataStart + table.dataSize();
    if (table.fileSize() > end)
        return refusal(dataPlace(table.dataSize()),
                       std::to_string(table.fileSize() - end) + " bytes follow the last bucket");
    return std::nullopt;
}

// `offset` counts from the start of the bucket. With the bucket at data offset 100, a record at 8
// stands at byte 976 + 100 + 8 = 1084.
std::string recordPlace(const format::TableView& table, int bucket, std::size_t offset) {
    return bucketPlace(bucket, offset, format::kDataStart + table.bucketOffset(bucket) + offset);
}

}  // namespace

WrittenSource writeSource(const format::TableView& table) {
    WrittenSource out;
    // Assigns and tests at once: a refusal here returns before any text is written.
    if ((out.refusal = outsideBuckets(table))) return out;
    out.text.reserve(table.dataSize());  // a record is 2 bytes longer than its entry
    for (int bucket = 0; bucket < format::kBucketCount; ++bucket) {
        format::RecordWalker walker(table.bucket(bucket));
        while (const auto record = walker.next()) {
            std::string fault = keyFaultIn(record->key, bucket);
            if (fault.empty()) fault = valueFault(record->value);
            if (!fault.empty()) {
                out.refusal = refusal(recordPlace(table, bucket, record->offset),
                                      "key " + base::quoted(record->key) + ": " + fault);
                return out;
            }
            // The line feed keeps a value's last "$" apart from the next marker. Without it, "5$"
            // before "$$KEY" would read as "5" and the key "$KEY". The parser strips it again.
            out.text.append("$$").append(record->key).append("=").append(record->value).append("\n");
        }
        // next() gives nothing both at the end of a bucket and at a damaged record, so fault() has
        // to tell them apart after the loop.
        if (walker.fault() != format::RecordFault::none) {
            out.refusal = refusal(recordPlace(table, bucket, walker.position()),
                                  std::string("damaged record: ") + format::describe(walker.fault()));
            return out;
        }
    }
    return out;
}

}  // namespace hshtab::catalog
