// Translating the texts of a dialog and of every window inside it (translateDlgText), and
// installing the window operations it uses (setWindowServices).
#include <climits>
#include <vector>

#include "base/dialog_rule.h"
#include "hshtab.h"
#include "runtime/default_set.h"
#include "runtime/window_services.h"

namespace hshtab::runtime {

namespace {

constexpr int kClassNameCapacity = 100;  // longer names are cut to 99 characters
// A text that grows again on every read is never written back cut short.
constexpr int kTextReadAttempts = 3;

struct Walk {
    WindowServices services;  // a copy: the walk keeps its operations even if a host swaps them
    const StringSet* set;
};

bool keepsItsText(const WindowServices& services, void* window) {
    char name[kClassNameCapacity] = {};
    if (services.getClassName(window, name, kClassNameCapacity) <= 0) return true;
    name[kClassNameCapacity - 1] = '\0';
    return base::keepsItsText(name);
}

// The whole current text of one window, in a buffer sized from the text's length that lives
// only as long as this object. Empty when the window has no text, or when the text kept
// growing between measuring and reading it.
class WindowText {
public:
    WindowText(const WindowServices& services, void* window) {
        int length = services.getWindowTextLength(window);
        for (int attempt = 0; attempt < kTextReadAttempts && length > 0 && length < INT_MAX;
             ++attempt) {
            buffer_.assign(std::size_t(length) + 1, '\0');
            const int copied = services.getWindowText(window, buffer_.data(), length + 1);
            buffer_[std::size_t(length)] = '\0';
            if (copied < length) return;  // the whole text fit, with room to spare
            const int now = services.getWindowTextLength(window);
            if (now <= length) return;  // it filled the buffer but was not cut
            length = now;
        }
        buffer_.clear();
    }

    bool empty() const { return buffer_.empty() || buffer_[0] == '\0'; }
    const char* text() const { return buffer_.data(); }

private:
    std::vector<char> buffer_;
};

// The step for one window; always asks the enumeration to go on.
int translateWindow(void* window, void* context) noexcept {
    const auto& walk = *static_cast<const Walk*>(context);
    try {
        if (keepsItsText(walk.services, window)) return 1;
        const WindowText current(walk.services, window);
        // Set even when the lookup gives the text back unchanged.
        if (!current.empty()) walk.services.setWindowText(window, getString(walk.set, current.text()));
    } catch (...) {
        // A text too long for memory, or a host operation that threw, leaves this window as
        // it is; the walk goes on, and nothing unwinds through the enumeration.
    }
    return 1;
}

}  // namespace
}  // namespace hshtab::runtime

extern "C" {

int translateDlgText(const StringSet* set, void* dialog) {
    using namespace hshtab::runtime;
    // Enumerating the children of no window would visit every top-level window of the desktop.
    if (!dialog) return 0;
    const WindowServices* services = currentWindowServices();
    if (!services) return 0;
    Walk walk{*services, resolveSet(set)};
    translateWindow(dialog, &walk);
    try {
        return walk.services.enumChildWindows(dialog, translateWindow, &walk);
    } catch (...) {
        return 0;  // only an installed table's enumeration can throw
    }
}

void setWindowServices(const WindowServices* services) {
    hshtab::runtime::installWindowServices(services);
}

}  // extern "C"
