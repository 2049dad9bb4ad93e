// A translation reviewed against its base; see translation_review.h.
#include "review/translation_review.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "catalog/code_page_reading.h"
#include "language/charset.h"
#include "language/code_pages.h"
#include "review/plural_forms.h"
#include "review/printf_format.h"

namespace hshtab::review {
namespace {

using catalog::Entry;
using base::Finding;
using base::FindingSink;
using base::Severity;

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// White space without its CRs, so that a text edited on Windows (CR LF) and one edited
// elsewhere (LF) compare alike.
std::string withoutCarriageReturns(std::string_view text) {
    std::string result;
    for (const char c : text)
        if (c != '\r') result += c;
    return result;
}

std::string_view leadingWhiteSpace(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isWhiteSpace(text[n])) ++n;
    return text.substr(0, n);
}

std::string_view trailingWhiteSpace(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && isWhiteSpace(text[n - 1])) --n;
    return text.substr(n);
}

std::string_view withoutTrailingWhiteSpace(std::string_view text) {
    return text.substr(0, text.size() - trailingWhiteSpace(text).size());
}

// CR LF, a lone CR and a lone LF each count once.
std::size_t lineBreaks(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') ++count;
        else if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++count;
    }
    return count;
}

// Marks are "&" before a character; "&&" is a literal ampersand, and a final "&" marks nothing.
std::size_t acceleratorMarks(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') ++count;
        ++i;
    }
    return count;
}

// The lead bytes of the double-byte code pages; every trail byte is 0x40 or above, so a
// trailing space, tab or line break is never half of a character.
bool isLeadByte(int codePage, unsigned char byte) {
    switch (codePage) {
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936: case 949: case 950: return byte >= 0x81 && byte <= 0xFE;
    default: return false;
    }
}

bool isDoubleByte(int codePage) { return isLeadByte(codePage, 0x81); }

// The last character of a double-byte text, found by walking it from the start, since a
// trail byte can look like any character of its own (the 0x85 of "ュ" in 932).
std::string_view lastCharacter(std::string_view text, int codePage) {
    std::size_t i = 0, start = 0;
    while (i < text.size()) {
        start = i;
        i += isLeadByte(codePage, static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return text.substr(start);
}

// The ellipsis and the full-width colon of the double-byte code pages.
std::string_view doubleByteEllipsis(int codePage) {
    switch (codePage) {
    case 932: return "\x81\x63";
    case 936: return "\xA1\xAD";
    case 949: return "\xA1\xA6";
    default: return "\xA1\x4B";
    }
}

std::string_view doubleByteColon(int codePage) {
    switch (codePage) {
    case 932: return "\x81\x46";
    case 936: case 949: return "\xA3\xBA";
    default: return "\xA1\x47";
    }
}

// "...", the ellipsis of the text's code page: U+2026 in UTF-8, the byte 0x85 in the
// single-byte Windows code pages, its own character in a double-byte one. In a code page not
// known (0), U+2026 in UTF-8 or a 0x85 that ends no UTF-8 sequence.
bool endsInEllipsis(std::string_view text, int codePage) {
    const auto core = withoutTrailingWhiteSpace(text);
    if (core.ends_with("...")) return true;
    if (codePage == catalog::kUtf8CodePage) return core.ends_with("\xE2\x80\xA6");
    if (isDoubleByte(codePage)) return lastCharacter(core, codePage) == doubleByteEllipsis(codePage);
    if (codePage != 0) return core.ends_with('\x85');
    if (core.ends_with("\xE2\x80\xA6")) return true;
    if (!core.ends_with('\x85')) return false;
    return core.size() < 2 || static_cast<unsigned char>(core[core.size() - 2]) < 0xC0;
}

// ":" or the full-width colon of CJK texts, in UTF-8 or the double-byte code page of the text.
bool endsInColon(std::string_view text, int codePage) {
    const auto core = withoutTrailingWhiteSpace(text);
    if (isDoubleByte(codePage)) {
        const auto last = lastCharacter(core, codePage);
        return last == ":" || last == doubleByteColon(codePage);
    }
    const bool mayBeUtf8 = codePage == 0 || codePage == catalog::kUtf8CodePage;
    return core.ends_with(':') || (mayBeUtf8 && core.ends_with("\xEF\xBC\x9A"));
}

bool holdsLetter(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') return true;
        if (byte >= 0x80) return true;
    }
    return false;
}

std::string plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The checks of one text against its base text; the constructor runs them all.
class TextCheck {
public:
    TextCheck(const Entry& base, const Entry& translation, const std::string& file, FindingSink& sink,
              const std::string& baseFile, FormatCheck formats, TextCodePages codePages)
        : base_(base), translation_(translation), file_(file), sink_(sink), there_(placeOf(base, baseFile)),
          codePages_(codePages) {
        checkFormat(formats);
        checkAccelerators();
        checkWhiteSpace();
        checkLineBreaks();
        checkEnding("ellipsis", "\"...\"", endsInEllipsis);
        checkEnding("colon", "\":\"", endsInColon);
    }

private:
    static std::string placeOf(const Entry& base, const std::string& baseFile) {
        if (base.line == 0) return "the base";
        if (baseFile.empty()) return "the base (line " + std::to_string(base.line) + ")";
        return baseFile + ":" + std::to_string(base.line);
    }

    void report(Severity severity, base::FindingCode code, const std::string& text) {
        sink_.report({file_, translation_.line, {}, severity, code,
                      "key " + base::quoted(translation_.key) + ": " + text});
    }

    void checkFormat(FormatCheck formats) {
        const auto base = parsePrintfFormat(base_.value);
        const auto translation = parsePrintfFormat(translation_.value);
        if ((base.isFormat() || translation.isFormat()) && translation.holdsCountConversion())
            report(Severity::error, "format-n", "'%n' lets printf write to memory; no translation may hold it");
        if (!base.isFormat() || formats == FormatCheck::skip) return;
        if (const auto difference = compareFormats(base, translation, formats == FormatCheck::mayOmitLast))
            report(Severity::error, "format-mismatch", "printf conversions differ from " + there_ + ": " + *difference);
    }

    void checkAccelerators() {
        const auto here = acceleratorMarks(translation_.value), there = acceleratorMarks(base_.value);
        if (here != there)
            report(Severity::warning, "accelerator",
                   plural(here, "accelerator mark", "accelerator marks") + " here, " + std::to_string(there) + " in " +
                       there_ + " (\"&&\" is a literal \"&\")");
        else if (here > 1)
            report(Severity::warning, "accelerator", plural(here, "accelerator mark", "accelerator marks") +
                                                         "; a text gives one key (\"&&\" is a literal \"&\")");
    }

    void checkWhiteSpace() {
        compareWhiteSpace("leading", leadingWhiteSpace(translation_.value), leadingWhiteSpace(base_.value));
        compareWhiteSpace("trailing", trailingWhiteSpace(translation_.value), trailingWhiteSpace(base_.value));
    }

    void compareWhiteSpace(const char* side, std::string_view here, std::string_view there) {
        if (withoutCarriageReturns(here) == withoutCarriageReturns(there)) return;
        report(Severity::warning, "whitespace", std::string(side) + " white space " + base::quoted(here) +
                                                    " differs from " + base::quoted(there) + " in " + there_);
    }

    void checkLineBreaks() {
        const auto here = lineBreaks(translation_.value), there = lineBreaks(base_.value);
        if (here == there) return;
        report(Severity::warning, "line-breaks",
               plural(here, "line break", "line breaks") + " here, " + std::to_string(there) + " in " + there_);
    }

    void checkEnding(base::FindingCode code, const char* what, bool (*endsIn)(std::string_view, int)) {
        const bool here = endsIn(translation_.value, codePages_.translation);
        const bool there = endsIn(base_.value, codePages_.base);
        if (here == there) return;
        report(Severity::warning, code,
               here ? std::string("ends in ") + what + ", the text in " + there_ + " does not"
                    : std::string("does not end in ") + what + " as the text in " + there_ + " does");
    }

    const Entry& base_;
    const Entry& translation_;
    const std::string& file_;
    FindingSink& sink_;
    const std::string there_;
    const TextCodePages codePages_;
};

// Lookups of a translation's keys in its base. A translation mostly keeps its base's order, so
// the entry after the last one found is tried first; it spares a random read of the index
// for nearly every key.
class BaseCursor {
public:
    explicit BaseCursor(const catalog::Catalog& base) : base_(base) {}

    const Entry* find(std::string_view key) {
        const auto& entries = base_.entries();
        if (next_ < entries.size() && entries[next_].key == key && base_.isFirst(entries[next_])) return take(next_);
        const Entry* found = base_.find(key);
        return found ? take(std::size_t(found - entries.data())) : nullptr;
    }

private:
    const Entry* take(std::size_t index) {
        next_ = index + 1;
        return &base_.entries()[index];
    }

    const catalog::Catalog& base_;
    std::size_t next_ = 0;
};

void warnOfLanguage(const catalog::Catalog& translation, std::size_t line, FindingSink& sink, std::string text) {
    sink.report({translation.file(), line, {}, Severity::warning, "language-entry", std::move(text)});
}

void checkLanguageFit(const catalog::Catalog& translation, const Entry& entry, FindingSink& sink) {
    const auto reading = catalog::readCodePage(translation, 0).rule;
    const int language = reading.language;
    const std::string named = std::string(hshtab::language::kPrimaryLanguageKey) + " " + base::quoted(entry.value);
    if (language <= 0) {
        warnOfLanguage(translation, entry.line, sink, named + " names no language");
        return;
    }
    // A declared code page is the one the texts are in; UTF-8 texts reach the screen through
    // no ANSI code page, so no character set can fail to draw them.
    const int codePage = reading.codePage;
    if (codePage == catalog::kUtf8CodePage) return;
    const int charset = hshtab::language::charsetForPrimaryLanguage(language);
    const int charsetCodePage = hshtab::language::codePageForCharset(charset);
    if (codePage == 0 || codePage == charsetCodePage) return;
    char text[200];
    std::snprintf(text, sizeof text,
                  " names language 0x%02X, whose texts are in code page %d, but getStringSetCharset gives "
                  "it the %s character set (%d), which draws code page %d",
                  unsigned(language), codePage, hshtab::language::charsetName(charset), charset, charsetCodePage);
    warnOfLanguage(translation, entry.line, sink, named + text);
}

}  // namespace

void checkText(const Entry& base, const Entry& translation, const std::string& file, FindingSink& sink,
               const std::string& baseFile, FormatCheck formats, TextCodePages codePages) {
    TextCheck(base, translation, file, sink, baseFile, formats, codePages);
}

void checkLanguageEntry(const catalog::Catalog& base, const catalog::Catalog& translation, FindingSink& sink) {
    const std::string key = hshtab::language::kPrimaryLanguageKey;
    const Entry* entry = translation.find(key);
    if (!entry) {
        warnOfLanguage(translation, 0, sink,
                       key + " is missing: the library cannot pick the character set of the translation's fonts");
        return;
    }
    const Entry* baseEntry = base.find(key);
    if (baseEntry && code_page::readLanguage(std::string(baseEntry->value).c_str()) ==
                         code_page::readLanguage(std::string(entry->value).c_str())) {
        warnOfLanguage(translation, entry->line, sink,
                       key + " " + base::quoted(entry->value) + " names the base's language");
        return;
    }
    checkLanguageFit(translation, *entry, sink);
}

bool isUntranslated(const Entry& base, const Entry& translation) {
    return translation.value == base.value && holdsLetter(translation.value);
}

ReviewSummary reviewTranslation(const catalog::Catalog& base, const catalog::Catalog& translation,
                                FindingSink& sink, const ReviewOptions& options) {
    ReviewSummary summary;
    base::CountingSink counted(sink);
    const std::string_view languageKey = hshtab::language::kPrimaryLanguageKey;
    // One lookup per key: the base entries a translation entry found are marked, and the
    // unmarked ones are missing.
    std::vector<bool> found(base.size(), false);
    BaseCursor cursor(base);
    const PluralForms plurals(base, translation);
    plurals.reportRule(counted);
    for (const Entry& entry : translation.entries()) {
        if (!translation.isFirst(entry)) continue;  // a later duplicate, never found
        const Entry* baseEntry = cursor.find(entry.key);
        if (baseEntry) found[std::size_t(baseEntry - base.entries().data())] = true;
        if (entry.key == languageKey) {
            checkLanguageEntry(base, translation, counted);
            continue;
        }
        if (catalog::isTableOwnKey(entry.key)) continue;
        if (plurals.reportSurplus(entry, counted)) continue;
        if (!baseEntry) {
            if (const auto form = plurals.laterForm(entry.key)) {  // a form its rule has and the base's has not
                const bool notFormat = base.header().isNotFormat(form->base) || translation.header().isNotFormat(form->base);
                checkText(plurals.baseTextOf(*form), entry, translation.file(), counted, base.file(),
                          plurals.formatCheck(entry.key, notFormat), options.codePages);
                continue;
            }
            ++summary.obsolete;
            counted.report({translation.file(), entry.line, {}, Severity::warning, "obsolete-key",
                            "key " + base::quoted(entry.key) + " is not in " + base.file() + " (obsolete)"});
            continue;
        }
        const auto later = plurals.laterForm(entry.key);
        const std::string_view message = later ? later->base : std::string_view(entry.key);
        const bool notFormat = base.header().isNotFormat(message) || translation.header().isNotFormat(message);
        checkText(*baseEntry, entry, translation.file(), counted, base.file(), plurals.formatCheck(entry.key, notFormat),
                  options.codePages);
        if (plurals.isPluralMessage(entry.key)) plurals.reportMissing(entry, counted);
        if (!isUntranslated(*baseEntry, entry)) {
            ++summary.translated;
            continue;
        }
        ++summary.untranslated;
        if (options.listUntranslated)
            counted.report({translation.file(), entry.line, {}, Severity::note, "untranslated",
                            "key " + base::quoted(entry.key) + " is untranslated: " + base::quoted(entry.value)});
    }
    for (std::size_t i = 0; i < base.size(); ++i) {
        const Entry& entry = base.entries()[i];
        // The table's own entries are no texts; a missing language entry is told below.
        if (!base.isFirst(entry) || catalog::isTableOwnKey(entry.key)) continue;
        const auto form = plurals.laterForm(entry.key);
        if (form && !plurals.picks(form->form)) continue;  // a form the translation's rule never picks
        ++summary.baseKeys;
        if (found[i]) continue;
        ++summary.missing;
        if (form && translation.find(form->base)) continue;  // told as a plural form its message lacks
        const std::string where = entry.line ? base.file() + ":" + std::to_string(entry.line) : base.file();
        counted.report({translation.file(), 0, {}, Severity::error, "missing-key",
                        "key " + base::quoted(entry.key) + " of " + where +
                            " is missing; the user would see the key itself"});
    }
    if (!translation.find(languageKey)) checkLanguageEntry(base, translation, counted);
    summary.errors = counted.counts().errors();
    summary.warnings = counted.counts().warnings();
    return summary;
}

std::string describe(const ReviewSummary& summary, const std::string& name) {
    double percent = summary.baseKeys == 0 ? 100.0 : 100.0 * double(summary.translated) / double(summary.baseKeys);
    if (summary.translated < summary.baseKeys && percent > 99.9) percent = 99.9;  // never "100.0" with a gap
    char text[256];
    std::snprintf(text, sizeof text, ": %zu of %zu translated (%.1f %%), %zu untranslated, %zu missing, %s, %s",
                  summary.translated, summary.baseKeys, percent, summary.untranslated, summary.missing,
                  plural(summary.errors, "error", "errors").c_str(),
                  plural(summary.warnings, "warning", "warnings").c_str());
    return name + text;
}

}  // namespace hshtab::review
