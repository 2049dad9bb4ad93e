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
//   when nothing is stored for it; it is always followed by a NUL. A temporary Table gives no
//   views (text() and plural() of one do not compile); utf8() and wide() return owned strings.
// - Code pages: a table's texts are bytes in its code page (codePage(), the rule of
//   hshtab_code_page.hpp). utf8() and wide() convert them (see hshtab_unicode.hpp: a sequence
//   that is no character becomes U+FFFD); a key not stored comes back as it was given, as
//   UTF-8 bytes from utf8(), read in the process's ANSI code page by wide().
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
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hshtab.h"
#include "hshtab_code_page.hpp"
#include "hshtab_plural.hpp"
#include "hshtab_unicode.hpp"

#if defined(_WIN32)
#include <windows.h>

#include <cwchar>
#include <exception>
#include <unordered_map>
#else
#include <unistd.h>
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
    std::string_view text(const char* key) const& noexcept {
        if (!key) return {};
        return set_ ? getString(set_, key) : key;
    }
    std::string_view text(const std::string& key) const& noexcept { return text(key.c_str()); }
    // A temporary key would leave the view of a key that is not stored dangling, and a
    // temporary table the view of every text.
    std::string_view text(std::string&&) const& = delete;
    std::string_view text(const char*) const&& = delete;
    std::string_view text(const std::string&) const&& = delete;
    std::string_view text(std::string&&) const&& = delete;

    // The form of `key` for the count `n` in the table's language.
    std::string_view plural(const char* key, unsigned long long n) const& {
        if (!key) return {};
        const int form = ownRule_ ? ownRule_->choose(n) : languageRule_->choose(n);
        if (form > 0 && set_)
            if (const char* found = formText(key, form)) return found;
        return text(key);
    }
    std::string_view plural(const std::string& key, unsigned long long n) const& {
        return plural(key.c_str(), n);
    }
    std::string_view plural(std::string&&, unsigned long long) const& = delete;
    std::string_view plural(const char*, unsigned long long) const&& = delete;
    std::string_view plural(const std::string&, unsigned long long) const&& = delete;
    std::string_view plural(std::string&&, unsigned long long) const&& = delete;

    // The code page of the texts: the one the table declares (LS_CODEPAGE), else its
    // language's (65001 for a language Windows writes in Unicode only), else the process's:
    // the ANSI code page on Windows, UTF-8 (65001) elsewhere.
    int codePage() const noexcept { return codePage_; }

    // The text of `key` (or its form for `n`) in UTF-8, for toolkits, terminals and logs; the
    // bytes as stored, checked but not converted, in a UTF-8 table.
    std::string utf8(const char* key) const { return inUtf8(text(key), key); }
    std::string utf8(const std::string& key) const { return utf8(key.c_str()); }
    std::string pluralUtf8(const char* key, unsigned long long n) const { return inUtf8(plural(key, n), key); }
    std::string pluralUtf8(const std::string& key, unsigned long long n) const {
        return pluralUtf8(key.c_str(), n);
    }
#if defined(_WIN32)
    // The same in UTF-16, for the W functions of Windows.
    std::wstring wide(const char* key) const { return inWide(text(key), key); }
    std::wstring wide(const std::string& key) const { return wide(key.c_str()); }
    std::wstring pluralWide(const char* key, unsigned long long n) const { return inWide(plural(key, n), key); }
    std::wstring pluralWide(const std::string& key, unsigned long long n) const {
        return pluralWide(key.c_str(), n);
    }
#endif

    // The first table of `stem` in `folder` for one of `languages`, tried in order (as
    // userLanguages() gives them), else the base table "STEM.hsh". A language's table is
    // "STEM.LANGUAGE.hsh" ("strings.de_AT.hsh", "strings.de.hsh"); a language code and the
    // short name an application's setting uses for it stand for each other
    // (languages::tableNamesOf: "cs" also finds "strings.cz.hsh", "cz" also "strings.cs.hsh").
    static Table openFor(std::string_view stem, const std::vector<std::string>& languages,
                         const std::filesystem::path& folder);
    // The same in the folder where the program's tables are installed (tablesFolder()).
    static Table openFor(std::string_view stem, const std::vector<std::string>& languages);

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
        std::swap(codePage_, other.codePage_);
        std::swap(languageRule_, other.languageRule_);
        ownRule_.swap(other.ownRule_);
    }

    // The process's ANSI code page on Windows (GetACP), UTF-8 (65001) elsewhere.
    static int processCodePage() noexcept {
#if defined(_WIN32)
        return int(GetACP());
#else
        return code_page::kUtf8;
#endif
    }

private:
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

    // The table's own entries: its language, read as the library reads it, its code page, and
    // its plural rule. A rule of the table's own that does not read leaves the language's.
    void readLanguage() {
        if (!set_) return;
        const char* entry = stored(code_page::kLanguageKey);
        if (entry) {
            language_ = code_page::readLanguage(entry);
            hasLanguage_ = true;
            languageRule_ = &plural::ruleOf(language_);
        }
        codePage_ = code_page::ofTable(entry, stored(code_page::kCodePageKey), processCodePage());
        const char* ownRule = stored(plural::kRuleKey);
        if (!ownRule) return;
        try {
            ownRule_ = plural::OwnRule::read(ownRule);
        } catch (const std::bad_alloc&) {  // opening reports nothing: the language's rule holds
            ownRule_.reset();
        }
    }

    const char* stored(const char* key) const noexcept {
        const char* found = getString(set_, key);
        return found == key ? nullptr : found;
    }

    std::string inUtf8(std::string_view text, const char* key) const {
        if (text.data() == key) return std::string(text);
        return unicode::toUtf8(codePage_, text);
    }
#if defined(_WIN32)
    std::wstring inWide(std::string_view text, const char* key) const {
        return unicode::toWide(text.data() == key ? processCodePage() : codePage_, text);
    }
#endif

    StringSet* set_ = nullptr;
    bool hasLanguage_ = false;
    int language_ = 0;
    int codePage_ = processCodePage();
    const plural::Rule* languageRule_ = &plural::ruleOf(std::nullopt);
    std::optional<plural::OwnRule> ownRule_;
};

inline void swap(Table& a, Table& b) noexcept { a.swap(b); }

// The user's languages and where a program's tables are.
//
// A language is named as gettext names it, "de_AT" (a language code, "_" and a country);
// Windows' "de-AT" is read the same. The short name an application's setting stores
// (getLangFileExtension) is taken as it is: it names tables ("strings.cz.hsh") the way the
// project's examples do. One mapping joins the two where they differ, kShortNames.
namespace languages {

// Short names of an application's setting that are not the language code they stand for:
// the settings' default "cz" is Czech, whose code is "cs".
inline constexpr const char* kShortNames[][2] = {{"cz", "cs"}};

// The names a table of `language` may have after its stem: the name itself, then the code
// or short name kShortNames pairs with it.
inline std::vector<std::string> tableNamesOf(const std::string& language) {
    std::vector<std::string> names{language};
    for (const auto& pair : kShortNames) {
        if (language == pair[0]) names.emplace_back(pair[1]);
        if (language == pair[1]) names.emplace_back(pair[0]);
    }
    return names;
}

namespace detail {

inline void addOnce(std::vector<std::string>& list, std::string name) {
    if (name.empty()) return;
    for (const auto& known : list)
        if (known == name) return;
    list.push_back(std::move(name));
}

// `name` followed by what gettext falls back to from it: "sr_RS.UTF-8@latin" gives
// "sr_RS@latin", "sr@latin", "sr_RS", "sr" (the codeset is dropped).
inline void addWithFallbacks(std::vector<std::string>& list, std::string name) {
    for (char& c : name)
        if (c == '-') c = '_';
    const std::size_t at = name.find('@');
    const std::string modifier = at == std::string::npos ? "" : name.substr(at);
    std::string territory = name.substr(0, at);
    territory = territory.substr(0, territory.find('.'));
    const std::string language = territory.substr(0, territory.find('_'));
    if (!modifier.empty()) {
        addOnce(list, territory + modifier);
        addOnce(list, language + modifier);
    }
    addOnce(list, territory);
    addOnce(list, language);
}

// "C", "POSIX" and "C.UTF-8" are the untranslated locale.
inline bool isUntranslated(std::string_view locale) {
    return locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.";
}

// The application's own setting, when one is stored. The exports give "cz" and 1033 when
// nothing is: a "cz" counts as chosen only with a locale other than 1033 stored for it.
inline std::optional<std::string> storedSetting(const char* application) {
    char name[260] = {};
    if (getLangFileExtension(application, name, int(sizeof name)) <= 0) return std::nullopt;
    if (std::string_view(name) == "cz" && getLangLCID(application) == 1033) return std::nullopt;
    return std::string(name);
}

#if defined(_WIN32)
// Windows' preferred user-interface languages of the user, most preferred first.
inline std::vector<std::string> systemLanguages() {
    ULONG count = 0, size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) return {};
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) return {};
    std::vector<std::string> list;
    for (const wchar_t* name = names.c_str(); *name; name += std::wcslen(name) + 1) {
        std::string ascii;
        for (const wchar_t* c = name; *c; ++c) ascii += *c < 0x80 ? char(*c) : '?';
        list.push_back(ascii);
    }
    return list;
}
#else
inline const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// As gettext reads them: the list in LANGUAGE, unless the locale (the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty) is the untranslated one or none is set,
// else that locale. The list ends at "C" or "POSIX", where gettext stops translating.
inline std::vector<std::string> systemLanguages() {
    const char* locale = environment("LC_ALL");
    if (!locale) locale = environment("LC_MESSAGES");
    if (!locale) locale = environment("LANG");
    if (!locale || isUntranslated(locale)) return {};
    const char* list = environment("LANGUAGE");
    if (!list) return {locale};
    std::vector<std::string> names;
    for (std::string_view rest = list; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        const std::string_view name = rest.substr(0, colon);
        if (isUntranslated(name)) break;
        if (!name.empty()) names.emplace_back(name);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return names;
}
#endif

// The program's own file; empty when the system does not say.
inline std::filesystem::path programFile() {
#if defined(_WIN32)
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);
    }
#else
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
#endif
}

}  // namespace detail

// The languages a program should try, in order: the application's own setting (when one is
// stored; see hshtab.h), then the system's preferred user-interface languages (Windows: the
// user's list; elsewhere LANGUAGE, LC_ALL, LC_MESSAGES and LANG as gettext reads them), each
// followed by its language without the country ("de_AT", then "de"), each name once. Empty
// when none is found: the base table is what remains.
inline std::vector<std::string> userLanguages(const char* application) {
    std::vector<std::string> list;
    if (auto stored = detail::storedSetting(application)) detail::addWithFallbacks(list, *stored);
    for (auto& name : detail::systemLanguages()) detail::addWithFallbacks(list, name);
    return list;
}

// Where the program's tables are installed, from the program's own file: "lang" beside it on
// Windows, "../share/PROJECT/lang" elsewhere, PROJECT being the macro HSHTAB_PROJECT_NAME
// (hshtab_add_tables defines it for its target: CMake's project name) or, without it, the
// program's name. A program in its build tree has its tables beside it, or in "lang" there
// (hshtab_add_tables' DESTINATION): the first of these folders that holds the base table
// "STEM.hsh" is taken, else the installed one.
inline std::filesystem::path tablesFolder(std::string_view stem) {
    const auto program = detail::programFile();
    const auto beside = program.parent_path();
#if defined(_WIN32)
    const std::filesystem::path candidates[] = {beside / "lang", beside};
#elif defined(HSHTAB_PROJECT_NAME)
    const std::filesystem::path candidates[] = {beside / ".." / "share" / HSHTAB_PROJECT_NAME / "lang",
                                                beside / "lang", beside};
#else
    const std::filesystem::path candidates[] = {beside / ".." / "share" / program.filename() / "lang",
                                                beside / "lang", beside};
#endif
    std::error_code error;
    for (const auto& folder : candidates)
        if (std::filesystem::is_regular_file(folder / (std::string(stem) + ".hsh"), error)) return folder;
    return candidates[0];
}

}  // namespace languages

using languages::userLanguages;

inline Table Table::openFor(std::string_view stem, const std::vector<std::string>& languages,
                            const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& language : languages)
        for (const auto& name : hshtab::languages::tableNamesOf(language)) {
            const auto path = folder / (std::string(stem) + "." + name + ".hsh");
            if (std::filesystem::is_regular_file(path, error)) return Table(path.string());
        }
    return Table((folder / (std::string(stem) + ".hsh")).string());
}

inline Table Table::openFor(std::string_view stem, const std::vector<std::string>& languages) {
    return openFor(stem, languages, hshtab::languages::tablesFolder(stem));
}

#if defined(_WIN32)

// Translates dialogs as translateDlgText does, and remembers the key of every window it gave
// a text, so that retranslate() can put them all into another language later: a language
// switch while the program runs. A window destroyed since, or whose text the program has set
// itself since, is forgotten at the next call and never touched again. Texts of a table in
// the process's ANSI code page are set with SetWindowTextA, as translateDlgText sets them;
// those of any other code page are converted (Table::wide) and set with SetWindowTextW, so
// that a switch among tables of different code pages shows each right.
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
        std::string key;     // the window's text when first met, read as translateDlgText reads it
        std::wstring shown;  // the text as the window gave it back after it was set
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

    // Compared in UTF-16: a text outside the process's code page reads back whole only so.
    static std::wstring wideTextOf(HWND window) { return unicode::windowText(window); }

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
        auto known = windows_.find(window);
        if (known == windows_.end() || known->second.shown != wideTextOf(window)) {
            std::string current = textOf(window);
            if (current.empty()) return;
            known = windows_.insert_or_assign(window, Remembered{std::move(current), {}}).first;
        }
        show(window, known->second, *walk.table);
    }

    static void show(HWND window, Remembered& remembered, const Table& table) {
        const std::string_view text = table.text(remembered.key);
        // A key the table lacks is the window's own text, in the process's code page.
        if (table.codePage() == Table::processCodePage() || text.data() == remembered.key.c_str())
            SetWindowTextA(window, text.data());
        else
            unicode::setWindowText(window, table.wide(remembered.key).c_str());
        remembered.shown = wideTextOf(window);
    }

    void forgetWindowsGone() {
        for (auto entry = windows_.begin(); entry != windows_.end();) {
            const bool gone = !IsWindow(entry->first) || wideTextOf(entry->first) != entry->second.shown;
            entry = gone ? windows_.erase(entry) : std::next(entry);
        }
    }

    std::unordered_map<HWND, Remembered> windows_;
};

#endif  // _WIN32

}  // namespace hshtab

#endif  // HSHTAB_HPP
