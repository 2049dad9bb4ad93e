// The code page of catalogs; see code_page_reading.h.
#include "catalog/code_page_reading.h"

#include <cstdio>
#include <string>

namespace hshtab::catalog {

// Works out which code page a catalog's texts are read in, and warns where its language and code
// page entries or its header line cannot mean what they say. Callers gather the entries with
// languageEntriesOf(), then pass them to readCodePage() for the answer or to
// checkLanguageEntries() for the warnings; neither needs the other. The gathered entries are
// views, so the text behind the catalog must outlive them. The views are copied into strings
// before they reach the code_page functions, which take NUL-terminated text.
CodePageReading readCodePage(const LanguageEntries& entries, const SourceHeader& header, int fallback) {
    const std::string language(entries.language.value_or(std::string_view()));
    const std::string entry(entries.codePage.value_or(std::string_view()));
    DeclaredBy declaredBy = DeclaredBy::none;
    std::string declared;
    if (entries.codePage) {
        declaredBy = DeclaredBy::entry;
        declared = entry;
    } else if (header.codePage) {
        declaredBy = DeclaredBy::header;
        declared = std::to_string(*header.codePage);
    }
    const auto rule = code_page::read(entries.language ? language.c_str() : nullptr, declared.c_str(), fallback);
    // The rule may settle on something other than the declared text, so the entry or header line
    // is named only when the declaration decided.
    return {rule, rule.origin == code_page::Origin::declared ? declaredBy : DeclaredBy::none};
}

LanguageEntries languageEntriesOf(const Catalog& catalog) {
    LanguageEntries entries;
    if (const Entry* language = catalog.find(code_page::kLanguageKey)) {
        entries.language = language->value;
        entries.languageLine = language->line;
    }
    if (const Entry* codePage = catalog.find(code_page::kCodePageKey)) {
        entries.codePage = codePage->value;
        entries.codePageLine = codePage->line;
    }
    return entries;
}

namespace {

// `digits` is a least width padded with zeros: hex(5, 2) gives "0x05", and hex(0x405, 0) gives
// "0x405".
std::string hex(int number, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", digits, unsigned(number));
    return text;
}

void warn(const std::string& file, std::size_t line, base::FindingCode code, std::string text, base::FindingSink& sink) {
    sink.report({file, line, {}, base::Severity::warning, code, std::move(text)});
}

// Needs entries.language to be set. For 0x0405 the bits above the low ten give sublanguage 1, so
// the message shows 0x01 for it beside the whole number 0x405.
void checkLanguage(const LanguageEntries& entries, const std::string& file, base::FindingSink& sink) {
    const std::string text(*entries.language);
    const int number = code_page::readLanguage(text.c_str());
    if (!code_page::holdsSublanguage(number)) return;
    const int primary = code_page::primaryLanguageOf(number);
    warn(file, entries.languageLine, "language-sublanguage",
         std::string(code_page::kLanguageKey) + " " + base::quoted(text) +
             " is a whole language identifier (primary language " + hex(primary, 2) + ", sublanguage " +
             hex(number >> 10, 2) + "), which the library reads as the number " + hex(number, 0) +
             " of no language: no character set, plural rule or code page of its own; write " + hex(primary, 2),
         sink);
}

void checkCodePage(const LanguageEntries& entries, const SourceHeader& header, const std::string& file,
                   base::FindingSink& sink) {
    const std::string text(*entries.codePage);
    const int declared = code_page::readDeclared(text.c_str());
    const std::string named = std::string(code_page::kCodePageKey) + " " + base::quoted(text);
    // An entry that declares nothing still keeps the header line out, so the message says so when
    // there is one. Returning here also keeps the 0 from being compared with the header's number
    // as a conflict.
    if (declared == 0) {
        const std::string headerLine =
            header.codePage ? ", and the header line code-page " + std::to_string(*header.codePage) + " does not replace it"
                            : std::string();
        warn(file, entries.codePageLine, "code-page-entry",
             named + " declares no code page (a number from 1 to 65535, such as 1250, or 65001 for UTF-8); "
                     "the library passes over it" + headerLine,
             sink);
        return;
    }
    if (header.codePage && *header.codePage != declared)
        warn(file, entries.codePageLine, "code-page-conflict",
             named + " and the header line code-page " + std::to_string(*header.codePage) +
                 " disagree; the table holds the entry, " + std::to_string(declared),
             sink);
}

}  // namespace

void checkLanguageEntries(const LanguageEntries& entries, const SourceHeader& header, const std::string& file,
                          base::FindingSink& sink) {
    // These tests make the dereferences in the two checks valid. The checks are independent, so
    // one file can get a warning from each.
    if (entries.language) checkLanguage(entries, file, sink);
    if (entries.codePage) checkCodePage(entries, header, file, sink);
}

}  // namespace hshtab::catalog
