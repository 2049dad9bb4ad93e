/* Prints a text from the German table that the build put beside the program, in lang/: the
 * greeting, or the text of the key given. Exit status 1 when the table gave no text (a lookup
 * that fails returns its key). */
#include <stdio.h>
#include <string.h>

#include <hshtab.h>

/* A text of the default set, the one opened last; the translation target finds its keys. */
#define TEXT(key) getString(NULL, key)

int main(int argc, char** argv) {
    char path[4096];
    const char* program = argc > 0 ? argv[0] : "";
    const char* slash = strrchr(program, '/');
    const char* backslash = strrchr(program, '\\');
    const char* key;
    const char* text;
    StringSet* texts;
    int found;

    if (backslash && (!slash || backslash > slash)) slash = backslash;
    snprintf(path, sizeof path, "%.*slang/strings.de.hsh", slash ? (int)(slash - program + 1) : 0, program);
    texts = initStringSet(path);
    key = argc > 1 ? argv[1] : "IDS_GREETING";
    text = argc > 1 ? TEXT(argv[1]) : TEXT("IDS_GREETING");
    found = strcmp(text, key) != 0;
    printf("%s\n", text);
    freeStringSet(texts);
    return found ? 0 : 1;
}
