// A table from outside, through the check behind `hshtab check`, from an exact-size heap
// copy. What it calls sound must be what the reader can use in full: a frame that opens,
// records that walk to the end of every bucket, and every key found by a lookup.
#include <string>

#include "base/finding.h"
#include "catalog/table_check.h"
#include "format/table_format.h"
#include "format/table_view.h"
#include "fuzz/fuzz_support.h"

using namespace hshtab;

namespace {

void expectUsableInFull(std::span<const std::uint8_t> bytes) {
    const auto view = format::TableView::open(bytes);
    fuzz::expect(view.has_value(), "a sound table has a frame the reader opens");
    for (int bucket = 0; bucket < format::kBucketCount; ++bucket) {
        format::RecordWalker walker(view->bucket(bucket));
        while (const auto record = walker.next()) {
            const std::string key(record->key);
            const auto hashed = format::hashKey(key.c_str());
            fuzz::expect(hashed.bucket == bucket && hashed.length == key.size(),
                         "a sound table's keys lie in their buckets");
            fuzz::expect(view->find(key.c_str(), key.size(), bucket) != nullptr,
                         "every key of a sound table is found");
        }
        fuzz::expect(walker.fault() == format::RecordFault::none, "a sound table's records walk to the end");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ExactCopy copy(data, size);
    const std::span<const std::uint8_t> bytes = copy.bytes();
    base::FindingList findings;
    const auto result = catalog::checkTable(bytes, findings, "fuzz.hsh");
    fuzz::expect(result.damages == findings.counts().errors(), "every damage counted is reported as an error");
    // A finding made without a code has the command's own, "command": a table's never does.
    for (const auto& finding : findings.findings())
        fuzz::expect(finding.code.name() != "command", "every finding has a code of its own");
    if (result.isSound()) expectUsableInFull(bytes);
    return 0;
}
