// A resource script from outside, decoded as extract decodes files (UTF-16 of either order
// too), through readResourceScript, from an exact-size heap copy.
#include "base/finding.h"
#include "extract/key_uses.h"
#include "extract/rc_reader.h"
#include "extract/script_text.h"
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
    const extract::ScriptText script(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(copy.text().data()), copy.text().size()));
    extract::readResourceScript(script.text(), "fuzz.rc", uses, findings);
    return 0;
}
