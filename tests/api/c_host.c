/* A host written in C: the public header compiles as C and its functions link from C. */
#include <string.h>

#include "hshtab.h"

int cHostLooksUp(const char* table, const char* key, const char* expected) {
    StringSet* set = initStringSet(table);
    const char* text = getString(NULL, key);
    const int found = text != key && strcmp(text, expected) == 0;
    char shortName[8];
    const int named = getLangFileExtension("hshtab-c-host", shortName, (int)sizeof shortName) > 0;
    freeStringSet(set);
    return found && named && setString(0, 0) == 0;
}
