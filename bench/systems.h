// The lookup systems the benchmarks compare, each over the same catalog: hshtab through its
// exported interface, GNU gettext through glibc's libintl, tinycdb, and an in-process hash
// map. Each find() returns the stored text, or the key pointer itself when there is none.
#pragma once

#include <cdb.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "bench/catalog.h"
#include "hshtab.h"

namespace hshtab::bench {

class HshtabLookup {
public:
    explicit HshtabLookup(const std::filesystem::path& table);
    ~HshtabLookup() { freeStringSet(set_); }
    HshtabLookup(const HshtabLookup&) = delete;
    HshtabLookup& operator=(const HshtabLookup&) = delete;

    const char* find(const char* key) const { return getString(set_, key); }

private:
    StringSet* set_;
};

// Makes LC_MESSAGES and LC_CTYPE a real German UTF-8 locale (numbers stay in the C locale),
// generating it with localedef under `scratch` (through LOCPATH) when it is not installed.
// gettext translates nothing in the C locale.
void useMessagesLocale(const std::filesystem::path& scratch);

// A catalog compiled by msgfmt into `messages`/de/LC_MESSAGES/`domain`.mo, looked up with
// dgettext. gettext loads it on the first lookup and keeps it for the life of the process.
class GettextLookup {
public:
    GettextLookup(const std::filesystem::path& po, const std::filesystem::path& messages,
                  std::string domain);
    const char* find(const char* key) const;

private:
    std::string domain_;
};

// A cdb file mapped by cdb_init; values are stored with their NUL, so the mapped bytes serve
// as texts the way hshtab's do.
class CdbLookup {
public:
    explicit CdbLookup(const std::filesystem::path& file);
    ~CdbLookup();
    CdbLookup(const CdbLookup&) = delete;
    CdbLookup& operator=(const CdbLookup&) = delete;

    const char* find(const char* key) const;

private:
    int fd_;
    mutable struct cdb db_;  // cdb_find records the position of what it found
};

// The floor: the catalog held in memory in a std::unordered_map.
class MapLookup {
public:
    explicit MapLookup(const Catalog& catalog);
    const char* find(const char* key) const {
        const auto found = map_.find(std::string_view(key));
        return found == map_.end() ? key : found->second;
    }

private:
    std::unordered_map<std::string_view, const char*> map_;
};

// Checks that `system` finds every stored text and returns every missing key unchanged.
template <class System>
void checkLookups(const System& system, const Catalog& catalog, const char* name);
void failCheck(const char* name, const std::string& key, const char* what);

template <class System>
void checkLookups(const System& system, const Catalog& catalog, const char* name) {
    for (const auto& entry : catalog.entries) {
        const char* found = system.find(entry.key.c_str());
        if (found == entry.key.c_str() || entry.value != found) failCheck(name, entry.key, "wrong text");
    }
    for (const auto& key : catalog.missing)
        if (system.find(key.c_str()) != key.c_str()) failCheck(name, key, "found a missing key");
}

}  // namespace hshtab::bench
