// A resource script from outside through readResourceScript, from an exact-size heap copy.
#include "base/finding.h"
#include "extract/key_uses.h"
#include "extract/rc_reader.h"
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
    extract::readResourceScript(copy.text(), "fuzz.rc", uses, findings);
    return 0;
}
