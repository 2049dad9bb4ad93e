// A resource script from outside through readResourceScript, from an exact-size heap copy.
#include <cstring>
#include <memory>

#include "catalog/finding.h"
#include "extract/key_uses.h"
#include "extract/rc_reader.h"

using namespace hshtab;

namespace {
struct IgnoredUses final : extract::KeyUseSink {
    void used(std::string_view, std::size_t) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<char[]> copy(new char[size]);
    if (size) std::memcpy(copy.get(), data, size);
    IgnoredUses uses;
    catalog::FindingList findings;
    extract::readResourceScript({copy.get(), size}, "fuzz.rc", uses, findings);
    return 0;
}
