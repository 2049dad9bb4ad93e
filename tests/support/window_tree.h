// An in-memory tree of windows behind a WindowServices table, so that dialog translation can
// be tested without user32. Its operations behave like the user32 functions they stand for.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "hshtab.h"

namespace hshtab::testing {

struct FakeWindow {
    std::string className;
    std::string text;
    std::vector<void*> children;
    bool destroyed = false;
    int textsSet = 0;
    // Appended to the text at each of the next `growths` reads: a text that changes between
    // the reader measuring it and reading it.
    std::string growth;
    int growths = 0;
};

// The tree the table's operations reach while it lives (one at a time).
class WindowTree {
public:
    WindowTree();
    ~WindowTree();
    WindowTree(const WindowTree&) = delete;
    WindowTree& operator=(const WindowTree&) = delete;

    // A new window inside `parent` (null: a top-level window); returns its handle.
    void* add(void* parent, std::string className, std::string text);
    // The window of `handle`, destroyed or not; null for a handle the tree never gave.
    FakeWindow* find(void* handle);
    FakeWindow& at(void* handle) { return *find(handle); }

    // The windows whose text was set, in order.
    const std::vector<void*>& textsSet() const { return textsSet_; }
    // Calls of any operation, so a test can tell the tree was not touched at all.
    int calls() const { return calls_; }
    // What enumChildWindows returns after visiting every descendant of a live window.
    void setEnumerationResult(int result) { enumerationResult_ = result; }

    static WindowServices services();

private:
    static WindowTree& current();
    FakeWindow* live(void* handle);
    bool visitDescendants(const FakeWindow& parent, int (*visit)(void*, void*), void* context);

    static int getClassName(void* window, char* buffer, int capacity);
    static int getWindowTextLength(void* window);
    static int getWindowText(void* window, char* buffer, int capacity);
    static int setWindowText(void* window, const char* text);
    static int enumChildWindows(void* parent, int (*visit)(void*, void*), void* context);

    std::deque<FakeWindow> windows_;
    std::vector<void*> textsSet_;
    int calls_ = 0;
    int enumerationResult_ = 1;
};

}  // namespace hshtab::testing
