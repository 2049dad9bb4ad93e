// A PO file from outside through readPo, from an exact-size heap copy.
#include "base/finding.h"
#include "fuzz/fuzz_support.h"
#include "interchange/po_reader.h"

using namespace hshtab;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ExactCopy copy(data, size);
    base::FindingList findings;
    const auto po = interchange::readPo(copy.text(), "fuzz.po", findings);
    fuzz::expect(po.has_value() || findings.counts().errors() > 0, "a file refused names an error");
    return 0;
}
