// The source writer; see source_writer.h.
#include "builder/source_writer.h"

#include <string_view>

namespace hshtab::builder {

namespace {

// Turns a table back into source text, walking the buckets in order and testing each record before
// appending it. Bytes outside the buckets are ruled out first, then keyFault and valueFault judge
// each record. The first failure ends the run with a refusal, leaving in the text only the records
// before it.
bool holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Why the parser would not give back this key in this bucket; null when it would.
const char* keyFault(std::string_view key, int bucket) {
    // The length 1 is needed: a bare "\0" literal would convert to an empty view, which find()
    // locates in every text.
    if (holds(key, std::string_view("\0", 1))) return "the key holds a NUL byte";
    if (key.size() < 2) return "the key is shorter than 2 bytes";
    if (holds(key, "=")) return "the key holds \"=\"";
    if (holds(key, "$$")) return "the key holds \"$$\"";
    // A negative hash means the key cannot be hashed, so it is tested before the comparison, which
    // would otherwise blame the bucket.
    const int hashed = format::keyHash(key);
    if (hashed < 0) return "the key holds a space or a byte of 0x80 or above";
    if (hashed != bucket) return "the record is not in its key's bucket";
    return nullptr;
}

// Why the parser would not give back this value; null when it would.
const char* valueFault(std::string_view value) {
    if (holds(value, std::string_view("\0", 1))) return "the value holds a NUL byte";
    if (holds(value, "$$")) return "the value holds \"$$\", which would begin a new entry";
    // Only the last byte matters: "a\nb" passes, "a\n" does not.
    if (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        return "the value ends in a line break, which the build removes";
    return nullptr;
}

std::optional<Inexpressible> outsideBuckets(const format::TableView& table) {
    if (table.bucketOffset(0) != 0)
        return Inexpressible{-1, 0, {}, "the data area begins with bytes outside every bucket"};
    const std::size_t end = format::kDataStart + table.dataSize();
    if (table.fileSize() > end)
        return Inexpressible{-1, table.dataSize(), {},
                             std::to_string(table.fileSize() - end) +
                                 " bytes follow the last bucket"};
    return std::nullopt;
}

}  // namespace

WrittenSource writeSource(const format::TableView& table) {
    WrittenSource out;
    if ((out.refusal = outsideBuckets(table))) return out;
    out.text.reserve(table.dataSize());  // a record is 2 bytes longer than its entry
    for (int bucket = 0; bucket < format::kBucketCount; ++bucket) {
        format::RecordWalker walker(table.bucket(bucket));
        while (const auto record = walker.next()) {
            const char* fault = keyFault(record->key, bucket);
            if (!fault) fault = valueFault(record->value);
            if (fault) {
                out.refusal = Inexpressible{bucket, record->offset, std::string(record->key), fault};
                return out;
            }
            // The parser strips this line feed again, so key "ab" with value "x" becomes
            // "$$ab=x\n" and reads back as "x". It also keeps a value's final "$" apart from the
            // next "$$".
            out.text.append("$$").append(record->key).append("=").append(record->value).append("\n");
        }
        // The walker yields nothing both at the bucket's end and at damage; only fault() tells
        // them apart.
        if (walker.fault() != format::RecordFault::none) {
            out.refusal = Inexpressible{bucket, walker.position(), {},
                                        std::string("damaged record: ") + format::describe(walker.fault())};
            return out;
        }
    }
    return out;
}

}  // namespace hshtab::builder
