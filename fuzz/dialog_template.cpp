// A DIALOG or DIALOGEX template from outside through the dialog template reader.
#include "fuzz/fuzz_support.h"
#include "preview/dialog_template.h"

using namespace hshtab;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ExactCopy copy(data, size);
    preview::TemplateFault fault{};
    std::size_t position = 0;
    const auto dialog = preview::readDialogTemplate(copy.bytes(), &fault, &position);
    fuzz::expect(dialog || position <= size, "damage lies inside the template");
    fuzz::expect(!dialog || dialog->styleOffset + 4 <= size, "the style lies inside the template");
    return 0;
}
