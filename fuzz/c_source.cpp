// A C or C++ source from outside through readCSource, from an exact-size heap copy.
#include <cstring>
#include <memory>

#include "catalog/finding.h"
#include "extract/key_uses.h"
#include "extract/c_reader.h"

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
    const extract::Keyword keywords[] = {extract::kDefaultKeyword, {"TR", 1}};
    extract::readCSource({copy.get(), size}, "fuzz.cpp", keywords, uses, findings);
    return 0;
}
