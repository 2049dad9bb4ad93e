// Sources read for PO files; see source_text.h.
#include "interchange/source_text.h"

#include <algorithm>
#include <cstdio>

#include "catalog/duplicate_keys.h"
#include "catalog/source_findings.h"
#include "catalog/source_parser.h"
#include "interchange/code_page_text.h"
#include "interchange/source_encoding.h"
#include "language/charset.h"
#include "language/language_codes.h"

namespace hshtab::interchange {

namespace {

using base::Finding;
using base::Severity;

// The first stored entry of each key, pointing into the source; the build's warnings about
// the others go to the sink through SourceFindings.
class FirstEntries final : public catalog::SourceObserver {
public:
    void stored(const catalog::SourceEntry& entry) override {
        if (firsts_.firstPlaceOf(entry.key, entry.line)) return;
        entries.push_back(entry);
        if (entry.key == language::kPrimaryLanguageKey) language = entry;
        if (entry.key == language::kCodePageKey) codePage = entry;
    }
    void dropped(const catalog::DroppedEntry&) override {}

    std::vector<catalog::SourceEntry> entries;
    std::optional<catalog::SourceEntry> language;
    std::optional<catalog::SourceEntry> codePage;

private:
    catalog::DuplicateKeys firsts_;
};

// Keeps references to the input and the sink, so both must outlive it; readSourceInUtf8 uses it as
// a temporary within one call.
class SourceReader {
public:
    SourceReader(const InputText& input, base::FindingSink& sink) : input_(input), sink_(sink) {}

    // The source is parsed as raw bytes first, because the entries that can name its language and
    // code page are among those parsed; only then is it known how to decode the values.
    std::optional<SourceInUtf8> read(const CodePageChoice& choice) {
        auto header = catalog::readSourceHeader(input_.text, input_.file, sink_);
        FirstEntries raw;
        catalog::SourceFindings findings(input_.file, sink_, &raw);
        catalog::parseSource(input_.text, findings);
        SourceInUtf8 source;
        catalog::Entry language;
        if (raw.language) {
            language = {raw.language->key, raw.language->value, raw.language->line};
            source.primaryLanguageText = std::string(language.value);
        }
        catalog::LanguageEntries entries;
        if (raw.language) entries.language = raw.language->value;
        if (raw.codePage) entries.codePage = raw.codePage->value;
        const auto codePage = chooseCodePage(choice, header, entries, raw.language ? &language : nullptr);
        source.codePage = codePage.codePage;
        if (source.codePage == 0) return std::nullopt;
        // Read in its code page, a UTF-8 source would come out garbled, each character as two.
        if (auto utf8 = utf8SourceFinding(input_.text, codePage, input_.file, Severity::error)) {
            sink_.report(std::move(*utf8));
            return std::nullopt;
        }
        const SourceDecoder decoder(source.codePage);
        if (!decoder.status().isOk()) {
            error(0, "code-page-unavailable", decoder.status().message());
            return std::nullopt;
        }
        // Has to look at the raw bytes, since decodeText removes the CRs.
        source.lineBreaks = lineBreaksOf(input_.text);
        const auto firstEntry = std::min(input_.text.find("$$"), input_.text.size());
        bool sound = decodeText(decoder, input_.text.substr(0, firstEntry), 1, "the text before the first entry",
                                source.preamble);
        source.catalog = catalog::Catalog(input_.file);
        source.catalog.setHeader(std::move(header));
        source.catalog.reserve(raw.entries.size());
        for (const auto& entry : raw.entries) {
            std::string converted;
            // decodeText stands left of && so that it runs even after a failure; the other order
            // would skip the remaining entries and leave their faults unreported. The key is
            // passed on as its source bytes, without conversion.
            sound = decodeText(decoder, entry.value, entry.line, base::quoted(entry.key), converted) && sound;
            source.catalog.addOwned(std::string(entry.key), std::move(converted), entry.line);
        }
        if (!sound) return std::nullopt;
        return source;
    }

private:
    SourceCodePage chooseCodePage(const CodePageChoice& choice, const catalog::SourceHeader& header,
                                  const catalog::LanguageEntries& entries, const catalog::Entry* language) {
        // The option outranks what the source declares, but it leaves declared false, so read
        // still refuses a source that looks like UTF-8 when the option names another code page.
        if (choice.codePage) return {*choice.codePage, "that " + choice.option + " names"};
        // A shared language falls through to the error at the end, unless a declaration settles
        // the code page, which codePageOfSource returns with sharedLanguage false.
        if (header.codePage || entries.codePage || language) {
            const auto chosen = codePageOfSource(header, entries);
            // Read in the code page of the other script, such a source would come out garbled.
            if (chosen.codePage && !chosen.sharedLanguage) return chosen;
        }
        if (!language) {
            // The fallback serves only a source without a language entry; one whose language gives
            // no usable code page must not pass as English. A fallback of 0 means there is none.
            if (choice.fallback)
                return {choice.fallback, std::string("that of English, since it has no ") + language::kPrimaryLanguageKey + " entry"};
            error(0, "unknown-code-page",
                  std::string("no ") + language::kPrimaryLanguageKey + " entry says the language of this source; name its code page with " +
                      choice.option + " N");
            return {};
        }
        const int primary = primaryLanguageOf(std::string(language->value));
        error(language->line, "unknown-code-page",
              "the language " + describeLanguage(primary) + " of " + language::kPrimaryLanguageKey +
                  (language::sharesOneIdentifier(primary) ? " stands for languages of different code pages"
                                                          : " has no ANSI code page known here") +
                  "; name the code page with " + choice.option + " N");
        return {};
    }

    static LineBreaks lineBreaksOf(std::string_view text) {
        // The first LF decides for the whole source: "a\r\nb\n" gives crlf. A text without an LF,
        // or with its first at offset 0, gives lf.
        const auto lf = text.find('\n');
        return lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r' ? LineBreaks::crlf : LineBreaks::lf;
    }

    // `bytes`, which start at `line`, in UTF-8 with "\n" for every line break.
    bool decodeText(const SourceDecoder& decoder, std::string_view bytes, std::size_t line, const std::string& what,
                    std::string& out) {
        // Each CR must stand right before an LF within these bytes; one at their very end counts
        // as alone too. This has to come before the erase below, which drops CRs without looking
        // at what follows: "a\r\nb" becomes "a\nb", but a lone CR would vanish unreported.
        for (std::size_t at = bytes.find('\r'); at != std::string_view::npos; at = bytes.find('\r', at + 1)) {
            if (at + 1 < bytes.size() && bytes[at + 1] == '\n') continue;
            error(lineWithin(bytes, line, at), "lone-cr",
                  what + " holds a CR that ends no line; a PO file cannot carry it");
            return false;
        }
        std::string text;
        // The fault's offset is used on the undecoded bytes, so the line is counted there too.
        // Decoding into a separate string leaves out as it was when a fault is found.
        if (const auto fault = decoder.decode(bytes, text)) {
            error(lineWithin(bytes, line, fault->offset), "undefined-byte",
                  what + " holds the " + fault->what + ", which code page " + std::to_string(decoder.codePage()) +
                      " leaves undefined");
            return false;
        }
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        out += text;
        return true;
    }

    static std::size_t lineWithin(std::string_view bytes, std::size_t line, std::size_t offset) {
        return line + std::size_t(std::count(bytes.begin(), bytes.begin() + std::ptrdiff_t(offset), '\n'));
    }

    void error(std::size_t line, base::FindingCode code, std::string text) {
        sink_.report(Finding{input_.file, line, {}, Severity::error, code, std::move(text)});
    }

    const InputText& input_;
    base::FindingSink& sink_;
};

}  // namespace

int primaryLanguageOf(const std::string& text) { return code_page::readLanguage(text.c_str()); }

// Takes one to eight digits, decimal or, after a lower-case "0x", hexadecimal. "0x0405" and "1029"
// pass; "0x" has no digits left, "0X05" fails on its X, and "40a" lacks the prefix its letter
// needs. Eight digits fit in 32 bits either way.
bool isLanguageNumber(std::string_view text) {
    const bool hexadecimal = text.starts_with("0x");
    const auto digits = text.substr(hexadecimal ? 2 : 0);
    return !digits.empty() && digits.size() <= 8 &&
           digits.find_first_not_of(hexadecimal ? "0123456789abcdefABCDEF" : "0123456789") == std::string_view::npos;
}

// Gives 0 for an identifier that languages of different code pages share, before
// code_page::ofLanguage can settle on one of them.
int codePageOfLanguage(int primaryLanguage) {
    if (language::sharesOneIdentifier(primaryLanguage)) return 0;
    return code_page::ofLanguage(primaryLanguage);
}

std::optional<SourceInUtf8> readSourceInUtf8(const InputText& input, const CodePageChoice& choice,
                                             base::FindingSink& sink) {
    return SourceReader(input, sink).read(choice);
}

std::string describeLanguage(int primaryLanguage) {
    char number[16];
    // Pads to two digits but does not cut longer numbers: 5 gives "0x05" and 1023 gives "0x3ff".
    // The code in parentheses follows only if the language has one.
    std::snprintf(number, sizeof number, "0x%02x", unsigned(primaryLanguage));
    const auto code = language::codeOfPrimaryLanguage(primaryLanguage);
    return code.empty() ? std::string(number) : std::string(number) + " (" + std::string(code) + ")";
}

}  // namespace hshtab::interchange
