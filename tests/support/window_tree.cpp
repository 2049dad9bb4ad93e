// The in-memory window tree; see window_tree.h.
#include "support/window_tree.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace hshtab::testing {

namespace {

// Stands in for user32 with windows kept in memory. The functions handed out by services() get no
// tree as an argument, so they find the living one through this pointer, which the constructor
// sets and the destructor clears; without a tree they throw. They pass the handle through live,
// which counts the call and gives null for an unknown or destroyed window. Handles are computed
// from the position in windows_, from which nothing is removed, so they stay valid as long as the
// tree.
WindowTree* active = nullptr;

// Handles are odd numbers, which no real window handle of Wine or Windows is, so a fake
// handle that reaches user32 by mistake names no real window.
void* handleOf(std::size_t index) { return reinterpret_cast<void*>(std::uintptr_t(2 * index + 0x1001)); }
// Undoes handleOf: 0x1005 gives (0x1005 - 0x1001) / 2 = 2. An even number would round down to the
// index of another window, so find checks for that first.
std::size_t indexOf(void* handle) { return (reinterpret_cast<std::uintptr_t>(handle) - 0x1001) / 2; }

// Copies `text` as GetClassNameA and GetWindowTextA do: cut to `capacity` - 1 bytes and
// NUL-terminated; returns the bytes copied.
int copyOut(const std::string& text, char* buffer, int capacity) {
    if (capacity <= 0) return 0;
    // One byte is kept for the NUL: with a capacity of 4, "Button" becomes "But" and the result is
    // 3.
    const auto copied = std::min(text.size(), std::size_t(capacity) - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return int(copied);
}

}  // namespace

WindowTree::WindowTree() {
    // Throws before `active` changes, and no destructor runs for the failed object, so the first
    // tree stays in place.
    if (active) throw std::logic_error("one window tree at a time");
    active = this;
}

WindowTree::~WindowTree() { active = nullptr; }

WindowTree& WindowTree::current() {
    if (!active) throw std::logic_error("no window tree");
    return *active;
}

void* WindowTree::add(void* parent, std::string className, std::string text) {
    // A deque keeps its elements in place as it grows at the end, so pointers from find survive
    // later calls of add.
    FakeWindow& window = windows_.emplace_back();
    window.className = std::move(className);
    window.text = std::move(text);
    void* handle = handleOf(windows_.size() - 1);
    // A parent that is not null must be a handle of this tree, since at() dereferences what find
    // returns.
    if (parent) at(parent).children.push_back(handle);
    return handle;
}

FakeWindow* WindowTree::find(void* handle) {
    const auto raw = reinterpret_cast<std::uintptr_t>(handle);
    // The lower bound is checked first, because the subtraction in indexOf would wrap round for
    // smaller values.
    if (raw < 0x1001 || raw % 2 == 0 || indexOf(handle) >= windows_.size()) return nullptr;
    return &windows_[indexOf(handle)];
}

FakeWindow* WindowTree::live(void* handle) {
    ++calls_;
    FakeWindow* window = find(handle);
    return window && !window->destroyed ? window : nullptr;
}

WindowServices WindowTree::services() {
    return {getClassName, getWindowTextLength, getWindowText, setWindowText, enumChildWindows};
}

int WindowTree::getClassName(void* window, char* buffer, int capacity) {
    const FakeWindow* w = current().live(window);
    return w ? copyOut(w->className, buffer, capacity) : 0;
}

int WindowTree::getWindowTextLength(void* window) {
    const FakeWindow* w = current().live(window);
    return w ? int(w->text.size()) : 0;
}

int WindowTree::getWindowText(void* window, char* buffer, int capacity) {
    FakeWindow* w = current().live(window);
    // A dead window still leaves an empty string in the buffer, so the caller does not read old
    // contents.
    if (!w) return copyOut("", buffer, capacity);
    // The text grows before it is copied, so a length measured just before is too short: "Op"
    // measured as 2 and grown by "en" is cut back to "Op" in a buffer of 3.
    if (w->growths > 0) {
        --w->growths;
        w->text += w->growth;
    }
    return copyOut(w->text, buffer, capacity);
}

int WindowTree::setWindowText(void* window, const char* text) {
    WindowTree& tree = current();
    FakeWindow* w = tree.live(window);
    if (!w) return 0;
    w->text = text;
    ++w->textsSet;
    tree.textsSet_.push_back(window);
    return 1;
}

// Children, their children and so on, each before its own children, as EnumChildWindows.
bool WindowTree::visitDescendants(const FakeWindow& parent, int (*visit)(void*, void*),
                                  void* context) {
    for (void* child : parent.children) {
        const FakeWindow* w = find(child);
        // The children of a destroyed window are skipped along with it, even if they are not
        // marked themselves.
        if (w->destroyed) continue;
        // A visitor that returns 0 ends the whole walk: the false passes up through the levels, so
        // later siblings are not visited either.
        if (!visit(child, context) || !visitDescendants(*w, visit, context)) return false;
    }
    return true;
}

int WindowTree::enumChildWindows(void* parent, int (*visit)(void*, void*), void* context) {
    WindowTree& tree = current();
    const FakeWindow* w = tree.live(parent);
    if (!w) return 0;
    // Whether the visitor stopped early is dropped here; the result is the one the test has set.
    tree.visitDescendants(*w, visit, context);
    return tree.enumerationResult_;
}

}  // namespace hshtab::testing
