// A RES file from outside through the RES walker alone.
#include "fuzz/fuzz_support.h"
#include "preview/res_file.h"

using namespace hshtab;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ExactCopy copy(data, size);
    const auto file = copy.bytes();
    preview::ResWalker walker(file);
    // Runs until next() yields an empty result; data ending exactly at the end of the copy still
    // passes.
    while (const auto r = walker.next())
        fuzz::expect(r->data.data() + r->data.size() <= file.data() + file.size(), "a resource lies inside the file");
    // Equality is allowed, so for an empty input only position 0 passes.
    fuzz::expect(walker.position() <= size, "damage lies inside the file");
    return 0;
}
