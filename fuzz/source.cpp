// A source from outside, built with createHash: the table it writes must hold exactly the
// entries that a plain reading of the source rules predicts, bucket by bucket in source
// order, and pass the table check.
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/finding.h"
#include "format/key_rule.h"
#include "catalog/table_check.h"
#include "format/table_format.h"
#include "format/table_view.h"
#include "fuzz/fuzz_support.h"
#include "hshtab.h"

using namespace hshtab;

namespace {

struct Entry {
    std::string key;
    std::string value;
    bool operator==(const Entry&) const = default;
};
using Buckets = std::array<std::vector<Entry>, format::kBucketCount>;

// The rules as the README states them, written without the parser: "$$KEY=value" entries;
// a value runs to the next "$$" less the CR and LF right before it; a "$$" before the "="
// drops the entry and the next one starts there; keys follow the key rule; a NUL ends the
// source; duplicates are all stored, in order.
Buckets expectedBuckets(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    Buckets buckets;
    std::size_t marker = text.find("$$");
    while (marker != std::string_view::npos) {
        const std::size_t keyStart = marker + 2;
        const std::size_t equals = text.find('=', keyStart);
        const std::size_t nextMarker = text.find("$$", keyStart);
        if (equals == std::string_view::npos || nextMarker < equals) {
            marker = nextMarker;
            continue;
        }
        const std::size_t next = text.find("$$", equals + 1);
        std::string_view value = text.substr(equals + 1, next == std::string_view::npos ? std::string_view::npos : next - equals - 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.remove_suffix(1);
        const std::string key(text.substr(keyStart, equals - keyStart));
        if (!format::keyFault(key) && value.size() <= 65535)
            buckets[std::size_t(format::keyHash(key.c_str()))].push_back({key, std::string(value)});
        marker = next;
    }
    return buckets;
}

std::vector<std::uint8_t> readAll(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::uint8_t chunk[65536];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(file);
    }
    return bytes;
}

Buckets storedBuckets(const std::vector<std::uint8_t>& table) {
    const auto view = format::TableView::open(table);
    fuzz::expect(view.has_value(), "a built table has a sound frame");
    Buckets buckets;
    for (int bucket = 0; bucket < format::kBucketCount; ++bucket) {
        format::RecordWalker walker(view->bucket(bucket));
        while (const auto record = walker.next())
            buckets[std::size_t(bucket)].push_back({std::string(record->key), std::string(record->value)});
        fuzz::expect(walker.fault() == format::RecordFault::none, "a built table has sound records");
    }
    return buckets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source = fuzz::scratchFolder() + "/source.txt";
    const std::string table = fuzz::scratchFolder() + "/source.hsh";
    fuzz::writeFile(source, {data, size});
    fuzz::expect(createHash(source.c_str(), table.c_str()) == 1, "a readable source builds");
    const auto bytes = readAll(table);
    const Buckets stored = storedBuckets(bytes);
    const Buckets expected = expectedBuckets({reinterpret_cast<const char*>(data), size});
    for (int bucket = 0; bucket < format::kBucketCount; ++bucket)
        fuzz::expect(stored[std::size_t(bucket)] == expected[std::size_t(bucket)],
                     "the table stores the entries the source rules predict");

    base::FindingList findings;
    fuzz::expect(catalog::checkTable(bytes, findings).isSound(), "a built table passes the check");
    return 0;
}
