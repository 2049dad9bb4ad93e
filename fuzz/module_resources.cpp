// A program, DLL or RES file from outside through readModuleResources: the resource directory
// walker or the RES walker, then every dialog template and what the dialogs use.
#include "fuzz/fuzz_support.h"
#include "preview/module_resources.h"

using namespace hshtab;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ExactCopy copy(data, size);
    const auto file = copy.bytes();
    const auto read = preview::readModuleResources(file);
    auto inside = [&](const preview::Resource& r) {
        return r.data.data() >= file.data() && r.data.data() + r.data.size() <= file.data() + file.size();
    };
    for (const auto& r : read.used) fuzz::expect(inside(r), "a resource used lies inside the file");
    for (const auto& d : read.dialogs) fuzz::expect(inside(d.resource), "a dialog lies inside the file");
    for (const auto& d : read.damage) fuzz::expect(d.position <= size, "damage is named inside the file");
    return 0;
}
