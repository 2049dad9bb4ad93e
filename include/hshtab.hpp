// hshtab.hpp: the C++ interface of hshtab (C++17 or later), header only, over the exported
// functions of hshtab.h: an owning string set with plural forms, and on Windows a dialog
// translator that can put open dialogs into another language.
//
// Contract
// - Ownership: a Table owns its set from construction until destruction (or until it is
//   moved from); it cannot be copied. Opening a Table makes its set the library's default set,
//   as initStringSet does, and destroying it clears the default when it is the default.
// - Lifetimes: a std::string_view from text() or plural() points into the table's read-only
//   mapping, valid while the Table lives and is not assigned to, or at the caller's own key
//   when nothing is stored for it; it is always followed by a NUL.
// - Keys are NUL-terminated: a const char* or a std::string that outlives the view (a
//   temporary std::string is refused at compile time). A Table that holds no set (one
//   default-constructed or moved from) returns every key, never the default set's texts.
// - Plural forms are ordinary entries (see hshtab_plural.hpp): form 0 under the key, form N
//   under "KEY[N]". The table's language is its LS_USPRIMARYLANGUAGE entry, read as
//   getStringSetCharset reads it. The form for a count follows the table's own rule, its
//   LS_PLURALFORMS entry ("nplurals=N; plural=EXPR;", read once when the Table opens), where
//   it has one that reads; else its language's; without a language gettext's default,
//   "n != 1". A form the table lacks falls back to form 0, and that to the key itself.
// - Failures are not reported: a missing or damaged table gives a Table whose lookups return
//   their keys. The one exception is std::bad_alloc from building the key of a form for a key
//   of more than 120 bytes (shorter ones take no memory), or from the DialogTranslator.
// - Threads: lookups on one Table may run on any number of threads at once. Constructing and
//   destroying Tables changes the default set, with the rules of hshtab.h. A DialogTranslator
//   belongs to the thread of the windows it translates.
#ifndef HSHTAB_HPP
#define HSHTAB_HPP

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "hshtab.h"
#include "hshtab_plural.hpp"

#if defined(_WIN32)
#include <windows.h>

#include <exception>
#include <unordered_map>
#endif

namespace hshtab {

class Table {
public:
    Table() noexcept = default;
    // Opens the table at `path`, or its ".hsh" name, as initStringSet does.
    explicit Table(const char* path) : set_(initStringSet(path)) { readLanguage(); }
    explicit Table(const std::string& path) : Table(path.c_str()) {}

    Table(Table&& other) noexcept { swap(other); }
    Table& operator=(Table&& other) noexcept {
        Table(std::move(other)).swap(*this);
        return *this;
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table() { freeStringSet(set_); }

    // True when the table opened and names its language (an LS_USPRIMARYLANGUAGE entry, as
    // every table of the workflow has). The library's interface cannot tell a table without
    // that entry from one that failed to open: both answer every other key with the key.
    bool loaded() const noexcept { return hasLanguage_; }

    // The text stored for `key`, or `key` itself.
    std::string_view text(const char* key) const noexcept {
        if (!key) return {};
        return set_ ? getString(set_, key) : key;
    }
    std::string_view text(const std::string& key) const noexcept { return text(key.c_str()); }
    // A temporary key would leave the view of a key that is not stored dangling.
    std::string_view text(std::string&&) const = delete;

    // The form of `key` for the count `n` in the table's language.
    std::string_view plural(const char* key, unsigned long long n) const {
        if (!key) return {};
        const int form = ownRule_ ? ownRule_->choose(n) : languageRule_->choose(n);
        if (form > 0 && set_)
            if (const char* found = formText(key, form)) return found;
        return text(key);
    }
    std::string_view plural(const std::string& key, unsigned long long n) const {
        return plural(key.c_str(), n);
    }
    std::string_view plural(std::string&&, unsigned long long) const = delete;

    // The primary language identifier of the LS_USPRIMARYLANGUAGE entry; nothing without one.
    std::optional<int> language() const noexcept {
        return hasLanguage_ ? std::optional<int>(language_) : std::nullopt;
    }
    // The rule plural() follows: the table's own, or its language's.
    plural::Choice rule() const noexcept {
        return plural::Choice(*languageRule_, ownRule_ ? &*ownRule_ : nullptr);
    }
    // The font character set of the table's language (getStringSetCharset); -1 without one.
    int charset() const noexcept { return set_ ? getStringSetCharset(set_) : -1; }

    // The set itself, for the C functions; null when the Table holds none.
    StringSet* handle() const noexcept { return set_; }

    void swap(Table& other) noexcept {
        std::swap(set_, other.set_);
        std::swap(hasLanguage_, other.hasLanguage_);
        std::swap(language_, other.language_);
        std::swap(languageRule_, other.languageRule_);
        ownRule_.swap(other.ownRule_);
    }

private:
    static constexpr const char* kLanguageKey = "LS_USPRIMARYLANGUAGE";

    // The stored text of "key[form]", or null. The key of the form is built on the stack when
    // it is short, as nearly every key is, so that a lookup allocates nothing.
    const char* formText(const char* key, int form) const {
        char small[128];
        const std::size_t length = std::strlen(key);
        if (length + 8 > sizeof small || form > 99) {
            const std::string stored = plural::formKey(key, form);
            const char* found = getString(set_, stored.c_str());
            return found == stored.c_str() ? nullptr : found;
        }
        std::memcpy(small, key, length);
        std::snprintf(small + length, sizeof small - length, "[%d]", form);
        const char* found = getString(set_, small);
        return found == small ? nullptr : found;
    }

    // As the library reads the entry: hexadecimal after "0x", otherwise decimal. A rule of
    // the table's own that does not read leaves the language's.
    void readLanguage() {
        if (!set_) return;
        const char* entry = getString(set_, kLanguageKey);
        if (entry != kLanguageKey) {
            unsigned hexadecimal = 0;
            const int scanned = std::sscanf(entry, "0x%x", &hexadecimal);
            language_ = scanned == 1 ? int(hexadecimal) : scanned == 0 ? std::atoi(entry) : 0;
            hasLanguage_ = true;
            languageRule_ = &plural::ruleOf(language_);
        }
        const char* ownRule = getString(set_, plural::kRuleKey);
        if (ownRule == plural::kRuleKey) return;
        try {
            ownRule_ = plural::OwnRule::read(ownRule);
        } catch (const std::bad_alloc&) {  // opening reports nothing: the language's rule holds
            ownRule_.reset();
        }
    }

    StringSet* set_ = nullptr;
    bool hasLanguage_ = false;
    int language_ = 0;
    const plural::Rule* languageRule_ = &plural::ruleOf(std::nullopt);
    std::optional<plural::OwnRule> ownRule_;
};

inline void swap(Table& a, Table& b) noexcept { a.swap(b); }

#if defined(_WIN32)

// Translates dialogs as translateDlgText does, and remembers the key of every window it gave
// a text, so that retranslate() can put them all into another language later: a language
// switch while the program runs. A window destroyed since, or whose text the program has set
// itself since, is forgotten at the next call and never touched again.
class DialogTranslator {
public:
    // The caption of `dialog` and the text of every window inside it become the texts
    // `table` stores for them; windows of a class contained in "ComboBox|Edit|ListBox" keep
    // theirs. A window translated before, whose text is still the one given it, keeps its
    // remembered key. Returns the result of EnumChildWindows; 0 for a null dialog.
    int translate(const Table& table, HWND dialog) {
        forgetWindowsGone();
        if (!dialog) return 0;
        Walk walk{this, &table, nullptr};
        visit(dialog, walk);
        const BOOL result = EnumChildWindows(dialog, visitChild, reinterpret_cast<LPARAM>(&walk));
        if (walk.failure) std::rethrow_exception(walk.failure);
        return result;
    }

    // Every remembered window that still shows the text it was given gets the text `table`
    // stores for its key.
    void retranslate(const Table& table) {
        forgetWindowsGone();
        for (auto& [window, remembered] : windows_) show(window, remembered, table);
    }

    // The windows remembered now (destroyed ones are dropped at the next call).
    std::size_t remembered() const noexcept { return windows_.size(); }

private:
    struct Remembered {
        std::string key;
        std::string shown;  // the text as the window gave it back after it was set
    };
    struct Walk {
        DialogTranslator* translator;
        const Table* table;
        std::exception_ptr failure;
    };

    static constexpr int kClassNameCapacity = 100;  // as translateDlgText: longer names cut to 99

    static bool keepsItsText(HWND window) {
        char name[kClassNameCapacity] = {};
        if (GetClassNameA(window, name, kClassNameCapacity) <= 0) return true;
        return std::string_view("ComboBox|Edit|ListBox").find(name) != std::string_view::npos;
    }

    static std::string textOf(HWND window) {
        const int length = GetWindowTextLengthA(window);
        if (length <= 0) return {};
        std::string text(std::size_t(length) + 1, '\0');
        text.resize(std::size_t(GetWindowTextA(window, text.data(), length + 1)));
        return text;
    }

    static BOOL CALLBACK visitChild(HWND window, LPARAM context) noexcept {
        auto& walk = *reinterpret_cast<Walk*>(context);
        try {
            walk.translator->visit(window, walk);
            return TRUE;
        } catch (...) {
            walk.failure = std::current_exception();  // rethrown once the enumeration is over
            return FALSE;
        }
    }

    void visit(HWND window, const Walk& walk) {
        if (keepsItsText(window)) return;
        std::string current = textOf(window);
        if (current.empty()) return;
        auto known = windows_.find(window);
        if (known == windows_.end() || known->second.shown != current)
            known = windows_.insert_or_assign(window, Remembered{current, {}}).first;
        show(window, known->second, *walk.table);
    }

    static void show(HWND window, Remembered& remembered, const Table& table) {
        SetWindowTextA(window, table.text(remembered.key).data());
        remembered.shown = textOf(window);
    }

    void forgetWindowsGone() {
        for (auto entry = windows_.begin(); entry != windows_.end();) {
            const bool gone = !IsWindow(entry->first) || textOf(entry->first) != entry->second.shown;
            entry = gone ? windows_.erase(entry) : std::next(entry);
        }
    }

    std::unordered_map<HWND, Remembered> windows_;
};

#endif  // _WIN32

}  // namespace hshtab

#endif  // HSHTAB_HPP
