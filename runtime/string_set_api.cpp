// The exported string-set functions.
#include <new>

#include "hshtab.h"
#include "runtime/default_set.h"
#include "runtime/string_set.h"

using hshtab::runtime::forgetDefault;
using hshtab::runtime::makeDefault;
using hshtab::runtime::resolveSet;

extern "C" {

StringSet* initStringSet(const char* path) {
    StringSet* set = nullptr;
    try {
        set = new StringSet(path);
    } catch (const std::bad_alloc&) {
        set = nullptr;
    }
    makeDefault(set);
    return set;
}

const char* getString(const StringSet* set, const char* key) {
    if (!key) return nullptr;
    set = resolveSet(set);
    const char* value = set ? set->find(key) : nullptr;
    return value ? value : key;
}

void freeStringSet(StringSet* set) {
    if (!set) return;
    forgetDefault(set);
    delete set;
}

int setString(int32_t, int32_t) { return 0; }

}  // extern "C"
