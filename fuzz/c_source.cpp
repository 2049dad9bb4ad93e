// A C or C++ source from outside through readCSource, from an exact-size heap copy.
#include "base/finding.h"
#include "extract/c_reader.h"
#include "extract/key_uses.h"
#include "fuzz/fuzz_support.h"

using namespace hshtab;

namespace {
struct IgnoredUses final : extract::KeyUseSink {
    void used(std::string_view, std::size_t) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ExactCopy copy(data, size);
    IgnoredUses uses;
    base::FindingList findings;
    const extract::Keyword keywords[] = {extract::kDefaultKeyword, {"TR", 1}};
    extract::readCSource(copy.text(), "fuzz.cpp", keywords, uses, findings);
    return 0;
}
