/* A portable host in miniature: opens the table of the language chosen for it, beside the
 * program in lang/, and prints two texts from it.
 *
 *     hello
 *
 * With no language set, the library's default "cz" opens lang/strings.cz.hsh; a language
 * with no table of its own ("en") falls back to lang/strings.hsh, which initStringSet tries
 * when the named table cannot be opened. */
#include <stdio.h>
#include <string.h>

#include "hshtab.h"

int main(int argc, char** argv) {
    char language[64];
    char path[4096];
    const char* program = argc > 0 ? argv[0] : "";
    const char* slash = strrchr(program, '/');
    const char* backslash = strrchr(program, '\\');
    size_t folder;
    StringSet* texts;

    if (backslash && (!slash || backslash > slash)) slash = backslash;
    folder = slash ? (size_t)(slash - program + 1) : 0;
    getLangFileExtension("hshtab-hello", language, (int)sizeof language);
    if (folder + strlen(language) + sizeof "lang/strings..hsh" > sizeof path) return 1;
    snprintf(path, sizeof path, "%.*slang/strings.%s.hsh", (int)folder, program, language);

    texts = initStringSet(path);
    printf("%s\n%s\n", getString(texts, "IDS_CANCEL"), getString(texts, "IDS_HELP"));
    freeStringSet(texts);
    return 0;
}
