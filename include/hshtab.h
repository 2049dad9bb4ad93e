/* hshtab.h: the public C interface of hshtab, user-interface texts from string tables.
 *
 * Contract
 * - Ownership: a StringSet belongs to the caller from initStringSet until freeStringSet.
 *   Nothing else the library returns needs to be released.
 * - Lifetimes: a text returned by getString points either into the set's read-only mapping
 *   (valid until that set is released; never write to it) or is the caller's own key pointer.
 * - Null: a null set stands for the default set, the one returned by the latest
 *   initStringSet. freeStringSet(NULL) does nothing; freeing the default set also clears the
 *   default. getString(set, NULL) returns NULL; initStringSet(NULL) gives an unloaded set.
 *   Every other pointer argument must be a valid NUL-terminated string or buffer.
 * - Failures are not reported: each call falls back to a usable result (the key itself, an
 *   unloaded set, "cz", 1033, character set 0 or -1). The one exception is createHash, which
 *   returns 0 when the table could not be written and throws the C++ `int` 100 when a bucket
 *   outgrows 1 MiB (catchable only by C++ built with the same toolchain).
 * - Threads: the library starts none and takes no locks. Lookups on loaded sets may run on
 *   any number of threads at once. initStringSet and freeStringSet change the process-wide
 *   default set: threads may open and free sets of their own at the same time, but not while
 *   another thread looks up in the same set or in the default set. setWindowServices must not run while translateDlgText does.
 * - Texts are 8-bit bytes in the table's code page (its LS_CODEPAGE entry, else its language's,
 *   else the process's: see hshtab_code_page.hpp), never converted by getString; lengths count
 *   bytes. Only translateDlgText converts, for the windows it sets (see there).
 */
#ifndef HSHTAB_H
#define HSHTAB_H

#include <stdint.h>

#if defined(HSHTAB_BUILDING) && defined(__GNUC__) && !defined(_WIN32)
#define HSHTAB_API __attribute__((visibility("default")))
#else
#define HSHTAB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* An open string table; opaque to callers. */
typedef struct StringSet StringSet;

/* Opens the table at `path` (or, when that cannot be opened, its ".hsh" name) as a new set
 * and makes it the default set. Returns NULL only when memory for the set is exhausted. A
 * table that is missing, foreign or damaged gives an unloaded set: every lookup returns its key. */
HSHTAB_API StringSet* initStringSet(const char* path);

/* The text stored for `key` in `set` (NULL: the default set), or `key` itself when the set
 * holds none. Allocates nothing and copies nothing. */
HSHTAB_API const char* getString(const StringSet* set, const char* key);

/* Releases `set` and everything it holds; NULL is ignored. */
HSHTAB_API void freeStringSet(StringSet* set);

/* Kept for compatibility: does nothing and returns 0. */
HSHTAB_API int setString(int32_t first, int32_t second);

/* Replaces the text of `dialog` and of every window inside it by the text that `set`
 * (NULL: the default set) stores for it; edit, combo-box and list-box controls keep theirs.
 * Returns the result of the child-window enumeration; 0 for a NULL dialog, and 0 with nothing
 * changed where there are no window services (no user32 and no table installed).
 * With user32, a table whose code page is the process's ANSI code page (GetACP) has its bytes
 * set with SetWindowTextA, as always; a table of another code page has its texts converted
 * from that code page and set as Unicode (a sequence that is no character there becomes
 * U+FFFD), so that it shows right whatever the process's code page. A text the table does not
 * store is the window's own and is set back as it was read. Installed window services always
 * get the table's bytes as they are: their setWindowText takes bytes. */
HSHTAB_API int translateDlgText(const StringSet* set, void* dialog);

/* Builds the table at `tablePath` from the text source at `sourcePath` ("$$KEY=value"
 * entries). The table is written to a temporary file beside it, flushed and renamed into
 * place, so a host that has the old table open keeps reading it. Returns 1 on success, 0
 * when the source cannot be read or the table cannot be written in full (on Windows also
 * when a program has the table open); the previous table is then left as it was, and a
 * source that cannot be read gives the empty table only where no file stands at
 * `tablePath`. Throws the C++ `int` 100, with the table untouched, when a bucket would
 * outgrow 1 MiB. Entries that cannot be stored are dropped silently; `hshtab check` names
 * them. */
HSHTAB_API int createHash(const char* sourcePath, const char* tablePath);

/* The language settings of `application` are read on every call: on Windows from
 * HKEY_CURRENT_USER\SOFTWARE\Tarnvellion\<application>\lang, elsewhere from the file
 * $XDG_CONFIG_HOME/Tarnvellion/<application>/lang ($HOME/.config by default). */

/* The short name of the language chosen for `application` ("cz" when none, or when the
 * stored name does not fit) into `buffer` of `bufferSize` bytes, NUL-terminated and never
 * written past; returns its length (0 when nothing fits). */
HSHTAB_API int getLangFileExtension(const char* application, char* buffer, int bufferSize);

/* The locale identifier of the language chosen for `application` (1033 when none). */
HSHTAB_API uint32_t getLangLCID(const char* application);

/* The font character set for the language chosen for `application` (0 by default). */
HSHTAB_API int getLangCharset(const char* application);

/* The font character set for the language of `set` (NULL: the default set), from its
 * "LS_USPRIMARYLANGUAGE" entry; -1 when the set has none. */
HSHTAB_API int getStringSetCharset(const StringSet* set);

/* The five window operations translateDlgText uses, for hosts without user32 or with a
 * toolkit of their own. Each behaves like the user32 function it is named after; texts are the
 * table's bytes, unconverted (a host that shows Unicode converts them from the table's code
 * page, as hshtab::Table::utf8 of hshtab.hpp does). */
typedef struct WindowServices {
    int (*getClassName)(void* window, char* buffer, int capacity);
    int (*getWindowTextLength)(void* window);
    int (*getWindowText)(void* window, char* buffer, int capacity);
    int (*setWindowText)(void* window, const char* text);
    int (*enumChildWindows)(void* parent, int (*visit)(void* window, void* context),
                            void* context);
} WindowServices;

/* Installs a copy of `services` for translateDlgText; NULL, or a table with a null member,
 * restores the platform default (user32 on Windows, none elsewhere). */
HSHTAB_API void setWindowServices(const WindowServices* services);

#ifdef __cplusplus
}
#endif

#endif /* HSHTAB_H */
