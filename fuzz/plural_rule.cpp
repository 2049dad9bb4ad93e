// A Plural-Forms text from outside through OwnRule, the evaluator the library runs on every
// table's own rule, from an exact-size heap copy: it reads or names a fault, and a rule that
// reads gives a form within its forms for every count, and the value gettext computes for a
// count is the same evaluated twice (no state between calls).
#include "fuzz/fuzz_support.h"
#include "hshtab_plural.hpp"

using namespace hshtab;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ExactCopy copy(data, size);
    plural::RuleFault fault;
    const auto rule = plural::OwnRule::read(copy.text(), &fault);
    if (!rule) {
        fuzz::expect(!fault.what.empty() && fault.offset <= copy.text().size() + 1, "a refused rule names its fault");
        return 0;
    }
    fuzz::expect(rule->forms() >= 1 && rule->forms() <= plural::OwnRule::kMaxForms, "nplurals within bounds");
    const unsigned long long counts[] = {0, 1, 2, 3, 5, 11, 21, 100, 1000000, 1ull << 32, ~0ull};
    for (const auto n : counts) {
        const int form = rule->choose(n);
        fuzz::expect(form >= 0 && form < rule->forms(), "a form within nplurals");
        bool first = false, second = false;
        fuzz::expect(rule->value(n, first) == rule->value(n, second) && first == second, "the same value twice");
    }
    (void)plural::ruleFault(copy.text());
    return 0;
}
