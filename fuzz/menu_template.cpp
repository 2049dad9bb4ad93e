// A MENU or MENUEX template from outside through the menu template reader.
#include "fuzz/fuzz_support.h"
#include "preview/menu_template.h"

using namespace hshtab;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ExactCopy copy(data, size);
    const auto read = preview::readMenuTemplate(copy.bytes());
    fuzz::expect(read.menu.has_value() == (read.fault == preview::MenuFault::none), "a menu or a fault");
    fuzz::expect(read.position <= size, "damage lies inside the menu");
    return 0;
}
