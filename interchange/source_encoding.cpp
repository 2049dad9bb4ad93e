// The code page of sources against their bytes; see source_encoding.h.
#include "interchange/source_encoding.h"

#include <algorithm>
#include <cstdio>

#include "base/text_decoding.h"
#include "catalog/source_parser.h"
#include "interchange/source_text.h"
#include "language/charset.h"
#include "language/language_codes.h"

namespace hshtab::interchange {
namespace {

constexpr int kEnglishCodePage = 1252;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The offset of the byte that shows `text` is UTF-8, or npos.
std::size_t utf8Evidence(std::string_view text) {
    // The mark alone decides, whatever follows it, so a source that starts with it counts as UTF-8
    // even when the rest is ASCII or malformed.
    if (text.starts_with(kByteOrderMark)) return 0;
    const auto high = std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (high == text.end()) return std::string_view::npos;  // ASCII, the common case, in one pass
    // The offset is taken in the whole text, before the cut at the first NUL, so the check of it
    // against the shortened size drops a high byte behind the NUL. The bytes 61 00 C3 A9 give
    // offset 2 and size 1, hence no evidence; 61 C3 A9 give offset 1 and size 3, are valid to the
    // end, and return 1.
    const auto at = std::size_t(high - text.begin());
    text = text.substr(0, std::min(text.find('\0'), text.size()));  // the build reads no further
    if (at >= text.size() || base::firstInvalidUtf8(text) != text.size()) return std::string_view::npos;
    return at;
}

std::size_t lineAt(std::string_view text, std::size_t at) {
    return 1 + std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
}

// The texts of the first stored LS_USPRIMARYLANGUAGE and LS_CODEPAGE entries, as lookups
// find them.
class LanguageEntries final : public catalog::SourceObserver {
public:
    void stored(const catalog::SourceEntry& entry) override {
        if (!texts.language && entry.key == language::kPrimaryLanguageKey) {
            texts.language = entry.value;
            texts.languageLine = entry.line;
        }
        if (!texts.codePage && entry.key == language::kCodePageKey) {
            texts.codePage = entry.value;
            texts.codePageLine = entry.line;
        }
    }
    void dropped(const catalog::DroppedEntry&) override {}
    catalog::LanguageEntries texts;
};

}  // namespace

SourceCodePage codePageOfSource(const catalog::SourceHeader& header, const catalog::LanguageEntries& entries) {
    const auto reading = catalog::readCodePage(entries, header, 0);
    const int primary = reading.rule.language;
    switch (reading.rule.origin) {
        case code_page::Origin::declared:
            // sharedLanguage stays false even if the source's language stands for several code
            // pages, because the declaration settles the question; declared being true makes
            // utf8SourceFinding leave the source alone.
            return {reading.rule.codePage,
                    reading.declaredBy == catalog::DeclaredBy::entry
                        ? std::string("that its ") + language::kCodePageKey + " entry declares"
                        : "that its header declares",
                    false, true};
        case code_page::Origin::language:
            // The code page comes back even when the language is shared; a caller that must not
            // guess, as SourceReader in source_text.cpp, has to look at sharedLanguage itself.
            return {reading.rule.codePage, "that of its language " + describeLanguage(primary),
                    language::sharesOneIdentifier(primary)};
        case code_page::Origin::process: break;
    }
    // The rule found neither a declaration nor a language with a code page. Without a language
    // entry the texts count as English, 1252; with one, the answer is 0, which callers must test
    // for before they use it as a code page.
    if (!entries.language)
        return {kEnglishCodePage,
                std::string("that of English, since it has no ") + language::kPrimaryLanguageKey + " entry"};
    return {0, "that of its language " + describeLanguage(primary)};
}

bool looksLikeUtf8(std::string_view text) { return utf8Evidence(text) != std::string_view::npos; }

SourceCodePage codePageOfCatalog(const catalog::Catalog& catalog) {
    return codePageOfSource(catalog.header(), catalog::languageEntriesOf(catalog));
}

std::optional<base::Finding> utf8SourceFinding(std::string_view text, const SourceCodePage& codePage,
                                               const std::string& file, base::Severity severity) {
    // There is nothing to contradict without a code page or when it is UTF-8 itself. A declared
    // one wins over the bytes, since a sequence can be valid both as UTF-8 and in an ANSI code
    // page.
    if (codePage.codePage == 0 || codePage.codePage == catalog::kUtf8CodePage || codePage.declared) return std::nullopt;
    const auto at = utf8Evidence(text);
    if (at == std::string_view::npos) return std::nullopt;
    // Offset 0 alone does not prove a mark: a source may also begin with a UTF-8 letter.
    const bool mark = at == 0 && text.starts_with(kByteOrderMark);
    const std::string target = "CP" + std::to_string(codePage.codePage);
    // The mark is three bytes long, so tail starts at byte 4 and iconv gets the text alone. The
    // output gets a new name, a.txt.1252 for a.txt, because the shell empties the target of ">"
    // before the input is read.
    const std::string convert = mark ? "tail -c +4 " + file + " | iconv -f UTF-8 -t " + target
                                     : "iconv -f UTF-8 -t " + target + " " + file;
    return base::Finding{
        file, lineAt(text, at), {}, severity, "utf8-source",
        std::string("the source is in UTF-8 (") + (mark ? "it starts with a byte-order mark" : "its bytes form UTF-8") +
            "), but its texts must be in code page " + std::to_string(codePage.codePage) + ", " + codePage.reason +
            ", or the program shows them garbled; convert it with `" + convert + " > " + file + "." +
            std::to_string(codePage.codePage) + "`, or declare `" + std::string(catalog::kHeaderPrefix) +
            " code-page 65001` before its first entry if the program reads UTF-8"};
}

// Declared UTF-8 but not: the library would hand the program bytes it cannot read.
std::optional<base::Finding> notUtf8Finding(std::string_view text, const catalog::LanguageEntries& entries,
                                            const std::string& file, const std::string& declaredBy) {
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    const std::size_t at = base::firstInvalidUtf8(text);
    if (at == text.size()) return std::nullopt;
    char byte[8];
    // Without the step through unsigned char, a byte such as E9 would be sign-extended to FFFFFFE9
    // where char is signed, and the buffer would cut it off.
    std::snprintf(byte, sizeof byte, "0x%02X", unsigned(static_cast<unsigned char>(text[at])));
    std::string message = declaredBy + ", but byte " + byte + " is not UTF-8; the program would show it garbled";
    // Asks which code page the bytes may really be in, with the declaration left out: the empty
    // header and the copy holding only the language keep 65001 from being declared again. No
    // language entry gives 1252; a language without a code page gives 0, and the message then
    // carries no iconv hint.
    catalog::LanguageEntries languageOnly;
    languageOnly.language = entries.language;
    const auto language = codePageOfSource({}, languageOnly);
    if (language.codePage && language.codePage != catalog::kUtf8CodePage) {
        const std::string from = "CP" + std::to_string(language.codePage);
        message += "; if the source is in code page " + std::to_string(language.codePage) + ", " + language.reason +
                   ", convert it with `iconv -f " + from + " -t UTF-8 " + file + " > " + file + ".utf8`";
    }
    return base::Finding{file, lineAt(text, at), {}, base::Severity::error, "not-utf8", std::move(message)};
}

SourceLanguage checkSourceEncoding(std::string_view text, const std::string& file, base::FindingSink& sink) {
    auto header = catalog::readSourceHeader(text, file, sink);
    LanguageEntries entries;
    catalog::parseSource(text, entries, catalog::LineNumbers::counted);
    catalog::checkLanguageEntries(entries.texts, header, file, sink);
    const auto codePage = codePageOfSource(header, entries.texts);
    // A source that declares UTF-8 is held to the opposite test: its bytes must be UTF-8, and a
    // failure is an error. This is the one path that can return sound as false; the mismatch
    // further down stays a warning.
    if (codePage.declared && codePage.codePage == catalog::kUtf8CodePage) {
        const std::string declaredBy = entries.texts.codePage
                                           ? std::string("its ") + language::kCodePageKey + " entry declares 65001"
                                           : std::string("the header declares `") + std::string(catalog::kHeaderPrefix) +
                                                 " code-page 65001`";
        auto finding = notUtf8Finding(text, entries.texts, file, declaredBy);
        const bool sound = !finding;
        if (finding) sink.report(std::move(*finding));
        return {std::move(header), entries.texts, sound};
    }
    if (utf8Evidence(text) != std::string_view::npos)
        if (auto finding = utf8SourceFinding(text, codePage, file, base::Severity::warning))
            sink.report(std::move(*finding));
    return {std::move(header), entries.texts, true};
}

std::string describeCodePage(const catalog::SourceHeader& header, const catalog::LanguageEntries& entries) {
    if (!header.codePage && !entries.codePage && !entries.language) return {};
    const auto codePage = codePageOfSource(header, entries);
    // SourceCodePage holds the language only within its reason text, so the rule is read a second
    // time for the number.
    if (codePage.codePage == 0)
        return "; texts in the process's code page, since its language " +
               describeLanguage(catalog::readCodePage(entries, header, 0).rule.language) + " has none";
    return "; texts in code page " + std::to_string(codePage.codePage) + ", " + codePage.reason;
}

}  // namespace hshtab::interchange
