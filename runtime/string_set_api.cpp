// The exported string-set functions.
#include <cstring>
#include <new>

#include "hshtab.h"
#include "hshtab_code_page.hpp"
#include "language/charset.h"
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

// The character set of the language a set names under "LS_USPRIMARYLANGUAGE"; -1 when it
// stores no such text, or stores that very key as its text.
int getStringSetCharset(const StringSet* set) {
    using namespace hshtab::language;
    set = resolveSet(set);
    const char* text = set ? set->find(kPrimaryLanguageKey) : nullptr;
    if (!text || std::strcmp(text, kPrimaryLanguageKey) == 0) return -1;
    return charsetForPrimaryLanguage(hshtab::code_page::readLanguage(text));
}

}  // extern "C"
