// Translating the texts of a dialog and of every window inside it (translateDlgText), and
// installing the window operations it uses (setWindowServices).
#include <climits>
#include <vector>

#include "runtime/dialog_rule.h"
#include "hshtab.h"
#include "hshtab_code_page.hpp"
#include "platform/window_services.h"
#include "runtime/default_set.h"
#include "runtime/string_set.h"
#include "runtime/window_services.h"

namespace hshtab::runtime {

namespace {

constexpr int kClassNameCapacity = 100;  // longer names are cut to 99 characters
// A text that grows again on every read is never written back cut short.
constexpr int kTextReadAttempts = 3;

struct Walk {
    WindowServices services;  // a copy: the walk keeps its operations even if a host swaps them
    const StringSet* set;
    int unicodeFrom;  // the table's code page where its texts are set as Unicode, else 0
};

// The code page a table's texts must be converted from to show right: 0 where they are set
// as bytes, as the specified path does. That is where the table's code page is the process's,
// and always with a host's window services, whose setWindowText takes bytes.
int unicodeCodePageOf(const StringSet* set, const WindowServices* services) {
    if (!set || services != hshtab::platform::platformWindowServices()) return 0;
    const int process = hshtab::platform::processCodePage();
    const int table = hshtab::code_page::ofTable(set->find(hshtab::code_page::kLanguageKey),
                                                 set->find(hshtab::code_page::kCodePageKey), process);
    return table == process ? 0 : table;
}

void setText(const Walk& walk, void* window, const char* current) {
    const char* text = getString(walk.set, current);
    // Set even when the lookup gives the text back unchanged. A text the table lacks is the
    // window's own: as Unicode it may hold what `current`, its bytes, lost (a text of an
    // earlier translation in another script), so it is set again as it is.
    if (walk.unicodeFrom) {
        const bool found = text != current;
        if (found ? hshtab::platform::setUnicodeWindowText(window, text, walk.unicodeFrom)
                  : hshtab::platform::setOwnTextAgain(window))
            return;
    }
    walk.services.setWindowText(window, text);
}

bool keepsItsText(const WindowServices& services, void* window) {
    char name[kClassNameCapacity] = {};
    if (services.getClassName(window, name, kClassNameCapacity) <= 0) return true;
    name[kClassNameCapacity - 1] = '\0';
    return runtime::keepsItsText(name);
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
        if (!current.empty()) setText(walk, window, current.text());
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
    const StringSet* table = resolveSet(set);
    Walk walk{*services, table, unicodeCodePageOf(table, services)};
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
