// The registry of finding codes: each kind of finding any verb gives, once, with its usual
// level, the verbs that give it and one line that says what it means. Help, the man page and
// the SARIF rules are made from these rows, and a finding can only be made with a code of this
// table: `FindingCode` is built at compile time, and a code the table lacks does not compile.
// A new kind of finding is one row here.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

namespace hshtab::base {

enum class Severity { note, warning, error };

// An aggregate, filled by position in the rows below, so the order of the fields is part of the
// table's format. Swapping two of the string fields would still compile, since they share a type.
// The views own nothing; in the table they point at string literals, which live as long as the
// program, so copying a row copies no text.
struct FindingKind {
    // The search key, compared whole and with case. It has to be unique: the search returns the
    // first match, so a second row of the same name could not be reached by it. Renaming a row
    // stops the compile wherever a FindingCode is still made from the old name, but text that is
    // merely compared with a code is not checked.
    std::string_view code;     // "key-too-short": stable, for scripts and SARIF rule ids
    // Nothing here copies this level into a finding. Finding has a severity of its own that starts
    // as error, so a finding made with the code "dropped" and no severity set is an error,
    // although its row says warning.
    Severity level;            // the level it usually has (a few are given at another one)
    // One string with spaces between the names, not a list, so whoever wants a single verb has to
    // split it. The first row holds the word "all" in place of names.
    std::string_view verbs;    // the verbs that give it: "build check"
    // Plain text without any escaping. Rows hold double quotes, "&" and "$$", which an output
    // format may give a meaning of its own, and the row "format-n" holds a %n, so a summary may be
    // an argument of printf but not its format.
    std::string_view summary;  // one line, for help, the man page and SARIF
};

namespace codes {

// Verbs that read a text source, and so report what its entries and header hold.
inline constexpr std::string_view kSourceReaders = "build check extract pseudo po";
// Verbs that read a table as a catalog.
inline constexpr std::string_view kTableReaders = "check dump stats extract pseudo";

// The row order is the order findingKinds() gives, and a row's position is what a FindingCode
// holds: "command" is 0, "unreadable" 1, "unusable-table" 2, "key-too-short" 3. A row put in the
// middle moves all later ones, so positions mean something only within one build; anything saved
// or printed should use the name. The array takes its size from the rows, so no count has to be
// kept in step.
inline constexpr FindingKind kAll[] = {
    {"command", Severity::error, "all", "the command itself failed (a usage mistake, a failed write); names no file"},
    {"unreadable", Severity::error, "check dump stats extract pseudo po", "a file named cannot be opened or read"},
    {"unusable-table", Severity::error, "check dump stats extract pseudo", "a file read as a table is none, or too damaged to use"},
    // Keys (the key rule) and the entries of a source
    {"key-too-short", Severity::warning, kSourceReaders, "a key shorter than 2 bytes, which no lookup finds"},
    {"key-too-long", Severity::warning, kSourceReaders, "a key longer than 65535 bytes, which is not stored"},
    {"key-holds-nul", Severity::warning, kSourceReaders, "a key holding a NUL byte"},
    {"key-holds-space", Severity::warning, kSourceReaders, "a key holding a space, which no lookup finds"},
    {"key-holds-high-byte", Severity::warning, kSourceReaders, "a key holding a byte of 0x80 or above"},
    {"key-holds-equals", Severity::warning, kSourceReaders, "a key holding \"=\", which no source can express"},
    {"key-holds-marker", Severity::warning, kSourceReaders, "a key holding \"$$\", which would start an entry"},
    {"key-fault", Severity::warning, kSourceReaders, "a key the key rule refuses for another reason"},
    {"missing-equals", Severity::warning, kSourceReaders, "an entry with no \"=\" before the next \"$$\"; skipped"},
    {"value-too-long", Severity::warning, kSourceReaders, "a value longer than 65535 bytes, which is not stored"},
    {"cut-by-nul", Severity::warning, kSourceReaders, "a NUL byte, which ends the source early"},
    {"looks-like-utf16", Severity::warning, kSourceReaders, "a source that looks like UTF-16, which the build reads as bytes"},
    {"dropped", Severity::warning, kSourceReaders, "an entry that is not stored for another reason"},
    {"duplicate-key", Severity::warning, "build check extract pseudo po", "a key defined again; lookups find only the first"},
    {"header-line", Severity::warning, kSourceReaders, "a line before the first entry that starts hshtab: and is not understood"},
    {"utf8-source", Severity::warning, "build check po", "a source in UTF-8 whose texts must be in another code page"},
    {"not-utf8", Severity::error, "build check", "a source that declares code page 65001 and holds a byte that is not UTF-8"},
    {"plural-rule", Severity::error, "build check po", "a plural rule (hshtab: plural-forms, Plural-Forms, LS_PLURALFORMS) that does not read or that msgfmt -c refuses"},
    {"language-sublanguage", Severity::warning, "build check", "an LS_USPRIMARYLANGUAGE holding a whole language identifier (0x0405), which names no language"},
    {"code-page-entry", Severity::warning, "build check", "an LS_CODEPAGE entry that declares no code page (a number from 1 to 65535)"},
    {"code-page-conflict", Severity::warning, "build check", "an LS_CODEPAGE entry and a hshtab: code-page line that disagree; the table holds the entry"},
    {"bucket-overflow", Severity::error, "build check", "an entry that takes its bucket past its capacity; no table is built"},
    // Tables
    {"damaged-frame", Severity::error, "check", "the header or offset table of a table is damaged"},
    {"damaged-record", Severity::error, kTableReaders, "a record of a table that cannot be read"},
    {"cut-short", Severity::error, "check", "a bucket that ends inside a record"},
    {"wrong-bucket", Severity::error, "check", "a key stored in another bucket than its hash, which lookups never find"},
    {"value-holds-nul", Severity::error, "check", "a stored value holding a NUL byte, which cuts it short"},
    {"inexpressible", Severity::error, "dump", "a table that no source can express"},
    // Translations against their base
    {"missing-key", Severity::error, "check", "a key of the base the translation lacks: the user sees the key"},
    {"obsolete-key", Severity::warning, "check", "a key of the translation the base lacks"},
    {"untranslated", Severity::note, "check", "a text equal to its base text (with --untranslated)"},
    {"format-mismatch", Severity::error, "check po", "printf conversions that differ from the base's"},
    {"format-n", Severity::error, "check po", "a %n in a translation, which lets printf write to memory"},
    {"accelerator", Severity::warning, "check po", "another number of accelerator marks (&) than the base's"},
    {"whitespace", Severity::warning, "check po", "other leading or trailing white space than the base's"},
    {"line-breaks", Severity::warning, "check po", "another number of line breaks than the base's"},
    {"ellipsis", Severity::warning, "check po", "a trailing \"...\" where the base has none, or none where it has one"},
    {"colon", Severity::warning, "check po", "a trailing \":\" where the base has none, or none where it has one"},
    {"language-entry", Severity::warning, "check", "an LS_USPRIMARYLANGUAGE entry missing, equal to the base's, or unfit"},
    {"plural-forms", Severity::error, "check po", "a plural form the language needs is missing, or one beyond them"},
    {"unwritable-text", Severity::error, "pseudo", "a text that cannot be written to a source"},
    // Program sources
    {"not-a-key", Severity::warning, "extract", "a text used as a key that cannot be one; shown untranslated"},
    {"key-not-in-base", Severity::error, "extract", "a key used that the base does not store"},
    {"plural-form-not-in-base", Severity::error, "extract", "a plural form the base's language needs that it lacks"},
    {"unused-key", Severity::note, "extract", "a key of the base that no file uses (with --unused)"},
    {"unterminated-comment", Severity::error, "extract", "a comment that does not end"},
    {"unterminated-string", Severity::error, "extract", "a string literal that does not end"},
    {"unterminated-character", Severity::error, "extract", "a character literal that does not end"},
    {"unterminated-raw-string", Severity::error, "extract", "a raw string literal that does not end"},
    {"end-without-begin", Severity::error, "extract", "an END in a resource script without a BEGIN"},
    {"missing-end", Severity::error, "extract", "a BEGIN in a resource script without an END"},
    {"missing-begin", Severity::error, "extract", "a dialog in a resource script without a BEGIN"},
    {"unmatched-conditional", Severity::error, "extract", "an #else, #elif or #endif without its #if"},
    {"unreadable-condition", Severity::error, "extract", "an #if whose condition cannot be decided"},
    {"unterminated-conditional", Severity::error, "extract", "an #if without its #endif"},
    {"condition-limit", Severity::error, "extract", "an #if whose condition goes past a limit of expansion or nesting, which the message names"},
    {"suspect-encoding", Severity::warning, "extract", "a resource script of NUL bytes that reads as neither UTF-16 order; read as 8-bit"},
    {"lexer-fault", Severity::error, "extract", "a program source its reader cannot go on reading"},
    // PO files and code pages
    {"po-unterminated-string", Severity::error, "po", "a string of a PO file that does not end"},
    {"po-unknown-escape", Severity::error, "po", "an escape a PO string may not hold"},
    {"po-unknown-keyword", Severity::error, "po", "a word of a PO file that is no keyword"},
    {"po-syntax", Severity::error, "po", "a PO file that breaks its grammar"},
    {"po-msgstr-without-msgid", Severity::error, "po", "a msgstr without its msgid"},
    {"po-msgid-without-msgstr", Severity::error, "po", "a msgid without its msgstr"},
    {"po-invalid-utf8", Severity::error, "po", "a PO file that is not valid UTF-8"},
    {"po-unknown-charset", Severity::error, "po", "a PO header's charset that cannot be read here"},
    {"po-bad-charset-text", Severity::error, "po", "text that is not valid in the charset the PO header names"},
    {"po-context-separator", Severity::error, "po", "a key or text holding the byte 0x04, which no PO file can hold"},
    {"po-line-break-edge", Severity::warning, "po", "a text beginning or ending with a line break its base lacks; fuzzy"},
    {"language-text", Severity::warning, "po", "an LS_USPRIMARYLANGUAGE text that names no language"},
    {"empty-translation", Severity::warning, "po", "an empty translated text, which a PO file takes as untranslated"},
    {"code-page-unavailable", Severity::error, "po", "a code page that the system cannot convert"},
    {"unknown-code-page", Severity::error, "po", "a code page that cannot be told; name it with --codepage"},
    {"lone-cr", Severity::error, "po", "a CR that is not part of a line break"},
    {"undefined-byte", Severity::error, "po", "a byte that the source's code page does not define"},
    {"bad-primary-language-field", Severity::error, "po", "a header field X-Hshtab-Primary-Language that is no number"},
    {"bad-code-page-field", Severity::error, "po", "a header field X-Hshtab-Code-Page that is no number"},
    {"bad-line-breaks-field", Severity::error, "po", "a header field X-Hshtab-Line-Breaks that is neither LF nor CRLF"},
    {"no-language", Severity::warning, "po", "a PO header that names no Language"},
    {"unknown-language", Severity::warning, "po", "a PO header's Language that is unknown here"},
    {"language-mismatch", Severity::warning, "po", "X-Hshtab-Primary-Language and Language that disagree"},
    {"preamble-marker", Severity::warning, "po", "header comments holding \"$$\"; not written"},
    {"preamble-nul", Severity::warning, "po", "header comments holding a NUL byte; not written"},
    {"preamble-code-page", Severity::warning, "po", "header comments the code page cannot hold; not written"},
    {"no-msgctxt", Severity::warning, "po", "a message without msgctxt, which names no key; skipped"},
    {"language-message", Severity::warning, "po", "a message for LS_USPRIMARYLANGUAGE, which the header gives; skipped"},
    {"trailing-line-break", Severity::warning, "po", "a text ending in a line break, which a source cannot end in; dropped"},
    {"plural-index", Severity::error, "po", "a msgstr[N] given twice, left out, or beyond the header's nplurals"},
    {"table-entry-message", Severity::warning, "po", "a message for a key starting with LS_, which the header gives; skipped"},
    {"unencodable-character", Severity::error, "po", "a character the code page cannot hold"},
    {"text-too-long", Severity::error, "po", "a text longer than 65535 bytes in the code page"},
    {"text-holds-marker", Severity::error, "po", "a text holding \"$$\", which would start a new entry"},
    {"text-holds-nul", Severity::error, "po", "a text holding a NUL byte"},
    // The dialog preview
    {"text-does-not-fit", Severity::warning, "preview", "a translated text wider than its control"},
    {"text-overlaps-control", Severity::warning, "preview", "a translated text that runs into another control"},
    {"key-not-translated", Severity::warning, "preview", "a dialog text that is still a key: the table lacks it"},
    {"dialog-not-created", Severity::error, "preview", "a dialog that Windows cannot create"},
    {"byte-not-in-code-page", Severity::warning, "preview", "a text holding a byte its table's code page does not define"},
    {"no-glyph", Severity::warning, "preview", "a text holding a character that no font of its dialog can draw; named with its code point"},
};

// One past the last valid index, so it can never be mistaken for a row, and it moves along as the
// table grows. With three rows they would be 0 to 2 and this would be 3. It must not be used to
// index the table.
inline constexpr std::size_t kNone = std::size(kAll);

// The index of the row of `code`, or kNone. An index, not a pointer: a null test of a pointer
// into the table is no constant expression where the sanitizers instrument it.
constexpr std::size_t find(std::string_view code) {
    // A linear search, whose cost falls on the compiler when the FindingCode constructor calls it.
    // The function is constexpr, not consteval, so it can also be called at run time with text
    // known only then, and an unknown name gives kNone instead of an error. For "key-too-short" it
    // passes rows 0 to 2 and returns 3.
    for (std::size_t i = 0; i < std::size(kAll); ++i)
        if (kAll[i].code == code) return i;
    // A part of a name ends here too: "key-too" matches no row, because the comparison takes in
    // the length as well as the bytes.
    return kNone;
}

}  // namespace codes

// A code of the registry. Made from a literal at compile time: a code the table lacks is no
// constant expression, and the call site does not compile.
class FindingCode {
public:
    // Being consteval, this runs only in the compiler, so its argument must be a constant; a name
    // read at run time cannot become a FindingCode this way. It is left implicit so that a plain
    // literal works where a code is wanted, as in the default "command" of Finding. The pointer is
    // not kept, only the index found. As there is no default constructor, a code always starts
    // from a named row.
    consteval FindingCode(const char* code) : row_(codes::find(code)) {
        // The test belongs here because kind() does not repeat it: an index of kNone let through
        // would read past the end of the table. The throw is never carried out at run time;
        // reaching it is what makes the expression not constant.
        if (row_ == codes::kNone) throw "finding code not in base/finding_codes.h";  // stops the compile
    }

    // Needs no bounds check, since the constructor accepts only indexes of real rows and copies
    // carry such an index on. The reference is to the static table, not to this object, so it
    // stays valid after a temporary FindingCode is gone.
    constexpr const FindingKind& kind() const { return codes::kAll[row_]; }
    // The view is of the table's own literal, not of the text the code was made from, so it may be
    // kept for as long as the program runs.
    constexpr std::string_view name() const { return kind().code; }
    // Lets a code be passed wherever a string_view is taken. The way back is narrower: text
    // becomes a code only through the compile-time constructor.
    constexpr operator std::string_view() const { return name(); }

    // The right side is plain text and is not looked up in the table, so a misspelt name compiles
    // and simply compares unequal: the code "colon" against "colons" gives false.
    friend constexpr bool operator==(FindingCode a, std::string_view b) { return a.name() == b; }

private:
    // Always less than std::size(codes::kAll). Only the constructor computes it; copying and
    // assignment replace it with the index of another code, which is valid too.
    std::size_t row_;
};

// Every row, in the order of the table.
inline std::span<const FindingKind> findingKinds() { return codes::kAll; }

}  // namespace hshtab::base
