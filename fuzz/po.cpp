// A PO file from outside through readPo, from an exact-size heap copy.
#include <cstring>
#include <memory>

#include "catalog/finding.h"
#include "fuzz/fuzz_support.h"
#include "interchange/po_reader.h"

using namespace hshtab;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<char[]> copy(new char[size]);
    if (size) std::memcpy(copy.get(), data, size);
    catalog::FindingList findings;
    const auto po = interchange::readPo({copy.get(), size}, "fuzz.po", findings);
    fuzz::expect(po.has_value() || findings.counts().errors() > 0, "a file refused names an error");
    return 0;
}
