// Sources from PO files; see po_import.h.
#include "interchange/po_import.h"

#include <cstdio>
#include <cstdlib>

#include "catalog/duplicate_keys.h"
#include "catalog/source_header.h"
#include "hshtab_plural.hpp"
#include "base/key_rule.h"
#include "format/table_format.h"
#include "interchange/code_page_text.h"
#include "interchange/po_export.h"
#include "interchange/po_reader.h"
#include "language/charset.h"
#include "language/language_codes.h"
#include "review/translation_review.h"

namespace hshtab::interchange {

namespace {

using base::Finding;
using base::Severity;

// Findings about the header's comments stand at the header's line of the PO file, not at
// their line among the comments.
class HeaderLines final : public base::FindingSink {
public:
    HeaderLines(const std::string& file, std::size_t line, base::FindingSink& next)
        : file_(file), line_(line), next_(next) {}
    void report(Finding finding) override {
        finding.file = file_;
        finding.line = line_;
        next_.report(std::move(finding));
    }

private:
    const std::string& file_;
    std::size_t line_;
    base::FindingSink& next_;
};

class Importer {
public:
    Importer(const ImportRequest& request, base::FindingSink& sink)
        : request_(request), file_(request.po.file), sink_(sink) {}

    std::optional<ImportedSource> run() {
        const auto po = readPo(request_.po.text, file_, sink_);
        if (!po) return std::nullopt;
        headerLine_ = po->header ? po->header->line : 1;
        if (po->header) sourceHeader_ = sourceHeaderOf(po->header->translatorComments);
        const auto language = languageEntry(*po);
        if (errors_.counts().errors() != 0) return std::nullopt;
        result_.codePage = codePage(*po, language);
        if (result_.codePage == 0) return std::nullopt;
        SourceEncoder encoder(result_.codePage);
        if (!encoder.status().isOk()) {
            error(headerLine_, "code-page-unavailable", encoder.status().message());
            return std::nullopt;
        }
        encoder_ = &encoder;
        if (!lineBreaks(*po)) return std::nullopt;
        if (po->header) preamble(po->header->translatorComments);
        pluralRule_ = &plural::ruleOf(language ? std::optional<int>(primaryLanguageOf(*language)) : std::nullopt);
        if (language) result_.text += "$$" + std::string(language::kPrimaryLanguageKey) + "=" + *language + lineBreak_;
        catalog::DuplicateKeys duplicates;
        for (const auto& message : po->messages) entry(message, duplicates);
        if (errors_.counts().errors() != 0) return std::nullopt;
        return std::move(result_);
    }

private:
    // The language entry's text: the header's X-Hshtab-Primary-Language where it names the
    // header's Language, else the Language's identifier as "0x" and two hex digits.
    std::optional<std::string> languageEntry(const PoFile& po) {
        const std::string code = po.headerField("Language");
        const std::string written = po.headerField(kPrimaryLanguageField);
        if (!written.empty() && !isLanguageNumber(written)) {
            error(fieldLine(po, kPrimaryLanguageField), "bad-primary-language-field",
                  std::string(kPrimaryLanguageField) + " " + base::quoted(written) +
                      " is no number as a source writes it (0x05 or 5)");
            return std::nullopt;
        }
        if (code.empty()) {
            if (!written.empty()) return written;
            warn(headerLine_, "no-language", std::string("the header names no Language, so the source gets no ") +
                                                 language::kPrimaryLanguageKey + " entry");
            return std::nullopt;
        }
        const auto primary = language::primaryLanguageOfCode(code);
        if (!primary) {
            if (request_.codePage || !po.headerField(kCodePageField).empty()) {
                warn(headerLine_, "unknown-language", "the header's Language '" + code + "' is unknown here, so the source gets no " +
                                                          language::kPrimaryLanguageKey + " entry");
                return written.empty() ? std::nullopt : std::optional<std::string>(written);
            }
            return std::nullopt;  // codePage() says why nothing can be written
        }
        primary_ = *primary;
        if (!written.empty() && primaryLanguageOf(written) == *primary) return written;
        if (!written.empty())
            warn(headerLine_, "language-mismatch", std::string(kPrimaryLanguageField) + " '" + written +
                                                       "' does not name the Language '" + code + "'; the Language holds");
        char text[16];
        std::snprintf(text, sizeof text, "0x%02x", unsigned(*primary));
        return text;
    }

    int codePage(const PoFile& po, const std::optional<std::string>& language) {
        if (request_.codePage) return *request_.codePage;
        const std::string field = po.headerField(kCodePageField);
        if (!field.empty()) {
            const bool digits = field.size() <= 5 && field.find_first_not_of("0123456789") == std::string::npos;
            const long number = digits ? std::strtol(field.c_str(), nullptr, 10) : 0;
            if (number > 0 && number < 65536) return int(number);
            error(fieldLine(po, kCodePageField), "bad-code-page-field",
                  std::string(kCodePageField) + " " + base::quoted(field) + " is no code page number");
            return 0;
        }
        if (sourceHeader_.codePage) return *sourceHeader_.codePage;
        const std::string code = po.headerField("Language");
        int primary = primary_;
        if (primary == 0 && language) primary = primaryLanguageOf(*language);
        if (const int found = codePageOfLanguage(primary)) return found;
        std::string why;
        if (code.empty() && !language)
            why = "the header names no Language";
        else if (language::sharesOneIdentifier(primary))
            why = "the language " + describeLanguage(primary) + " stands for languages of different code pages";
        else if (primary == 0)
            why = "the header's Language '" + code + "' is unknown here";
        else
            why = "the language " + describeLanguage(primary) + " has no ANSI code page known here";
        error(headerLine_, "unknown-code-page", why + "; name the code page with --codepage N (65001 for UTF-8)");
        return 0;
    }

    // The header's comments are the text before the source's first entry, header lines and all.
    catalog::SourceHeader sourceHeaderOf(const std::vector<std::string>& comments) {
        std::string text;
        for (const auto& line : comments) text += line + "\n";
        HeaderLines lines(file_, headerLine_, errors_);
        return catalog::readSourceHeader(text, file_, lines);
    }

    bool lineBreaks(const PoFile& po) {
        const std::string field = po.headerField(kLineBreaksField);
        if (!field.empty() && field != "LF" && field != "CRLF") {
            error(fieldLine(po, kLineBreaksField), "bad-line-breaks-field",
                  std::string(kLineBreaksField) + " " + base::quoted(field) + " is neither LF nor CRLF");
            return false;
        }
        lineBreak_ = field == "CRLF" ? "\r\n" : "\n";
        return true;
    }

    // The line of the header that holds the field `name`, as gettext's tools write a header:
    // one field a line; the header's msgstr line where none does.
    std::size_t fieldLine(const PoFile& po, std::string_view name) const {
        if (!po.header) return headerLine_;
        const std::string_view text = request_.po.text;
        std::string opening(1, '"');
        opening.append(name).push_back(':');
        std::size_t line = 1;
        for (std::size_t at = 0; at < text.size(); ++line) {
            const auto end = std::min(text.find('\n', at), text.size());
            if (line >= po.header->msgstrLine && text.substr(at, end - at).find(opening) != std::string_view::npos)
                return line;
            at = end + 1;
        }
        return po.header->msgstrLine;
    }

    // The header's comments become the text before the first entry, which the build ignores;
    // a "$$" would start an entry there, a NUL end the source.
    void preamble(const std::vector<std::string>& comments) {
        std::string text;
        for (const auto& line : comments) text += line + "\n";
        if (text.find("$$") != std::string::npos || (text.size() >= 2 && text[text.size() - 2] == '$')) {
            warn(headerLine_, "preamble-marker", "the header's comments hold \"$$\" and are not written");
            return;
        }
        if (text.find('\0') != std::string::npos) {
            warn(headerLine_, "preamble-nul", "the header's comments hold a NUL byte and are not written");
            return;
        }
        std::string encoded;
        if (const auto fault = encoder_->encode(text, encoded)) {
            warn(headerLine_, "preamble-code-page", "the header's comments hold the " + fault->what + ", which code page " +
                                                        std::to_string(result_.codePage) + " cannot hold; they are not written");
            return;
        }
        result_.text += withLineBreaks(encoded);
    }

    void entry(const PoMessage& message, catalog::DuplicateKeys& duplicates) {
        if (message.obsolete) return;
        const std::size_t line = message.line;
        if (!message.hasContext) {
            warn(line, "no-msgctxt", "a message without msgctxt has no key; skipped");
            ++result_.skipped;
            return;
        }
        const std::string& key = message.key;
        if (const auto fault = base::keyFault(key)) {
            error(line, base::codeOf(*fault), "key " + base::quoted(key) + " " + base::describe(*fault));
            return;
        }
        if (key == language::kPrimaryLanguageKey) {
            warn(line, "language-message", std::string("a message ") + language::kPrimaryLanguageKey +
                                               " is skipped: the header's Language gives it");
            ++result_.skipped;
            return;
        }
        if (const auto first = duplicates.firstPlaceOf(key, line)) {
            warn(line, "duplicate-key", "duplicate key " + base::quoted(key) + " (first at line " + std::to_string(*first) +
                                            ") would never be found; skipped");
            ++result_.skipped;
            return;
        }
        if (message.plural) {
            pluralEntry(message);
            return;
        }
        const bool translated = !message.value.empty() && (request_.useFuzzy || !message.isFuzzy());
        if (!translated && request_.untranslated == Untranslated::omit) {
            ++result_.untranslated;
            return;
        }
        if (translated) {
            catalog::Entry base;
            base.key = key;
            base.value = message.msgid;
            base.line = message.msgidLine;
            catalog::Entry text = base;
            text.value = message.value;
            text.line = message.msgstrLine;
            const bool notFormat = message.isNotFormat() || sourceHeader_.isNotFormat(key);
            review::checkText(base, text, file_, errors_, file_,
                              notFormat ? review::FormatCheck::skip : review::FormatCheck::compare,
                              {catalog::kUtf8CodePage, catalog::kUtf8CodePage});  // a PO file's texts are UTF-8
        }
        write(key, translated ? message.value : message.msgid, translated ? message.msgstrLine : message.msgidLine);
        ++(translated ? result_.translated : result_.untranslated);
    }

    // A plural message becomes "KEY", "KEY[1]", ... for each form of the language. It is
    // translated when each of them is; untranslated, its forms get msgid and msgid_plural, as
    // gettext shows them. Forms of another number than the language's cannot be matched.
    void pluralEntry(const PoMessage& message) {
        const std::string& key = message.key;
        const std::size_t forms = std::size_t(pluralRule_->forms);
        bool filled = message.forms.size() == forms, any = false;
        for (const auto& form : message.forms) {
            filled = filled && !form.empty();
            any = any || !form.empty();
        }
        if (any && message.forms.size() != forms) {
            error(message.msgstrLine, "plural-forms",
                  "the message " + base::quoted(key) + " has " + std::to_string(message.forms.size()) +
                      " plural forms, but its language has " + std::to_string(forms) + " (" + pluralRule_->expression +
                      "); they cannot be matched");
            return;
        }
        const bool translated = filled && (request_.useFuzzy || !message.isFuzzy());
        if (!translated && request_.untranslated == Untranslated::omit) {
            ++result_.untranslated;
            return;
        }
        for (std::size_t form = 0; form < forms; ++form) {
            const std::string& base = form == 0 ? message.msgid : message.msgidPlural;
            if (translated) checkForm(message, base, message.forms[form]);
            write(plural::formKey(key, int(form)), translated ? message.forms[form] : base,
                  translated ? message.msgstrLine : message.msgidLine);
        }
        ++(translated ? result_.translated : result_.untranslated);
    }

    void checkForm(const PoMessage& message, const std::string& baseText, const std::string& form) {
        catalog::Entry base;
        base.key = message.key;
        base.value = baseText;
        base.line = message.msgidLine;
        catalog::Entry text = base;
        text.value = form;
        text.line = message.msgstrLine;
        const bool notFormat = message.isNotFormat() || sourceHeader_.isNotFormat(message.key);
        review::checkText(base, text, file_, errors_, file_,
                          notFormat ? review::FormatCheck::skip : review::FormatCheck::compare);
    }

    void write(const std::string& key, std::string text, std::size_t line) {
        if (!holdsNoMarkerOrNul(key, text, line)) return;
        if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            warn(line, "trailing-line-break", "the text of " + base::quoted(key) +
                                                  " ends in a line break, which the build drops; it is left out");
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        }
        std::string encoded;
        if (const auto fault = encoder_->encode(text, encoded)) {
            error(line, "unencodable-character", "the text of " + base::quoted(key) + " holds " + fault->what +
                                                     ", which code page " + std::to_string(result_.codePage) + " cannot hold");
            return;
        }
        const std::string stored = withLineBreaks(encoded);
        if (stored.size() > format::kMaxFieldLength) {
            error(line, "text-too-long", "the text of " + base::quoted(key) + " is " + std::to_string(stored.size()) +
                                             " bytes long in code page " + std::to_string(result_.codePage) +
                                             ", more than a table stores (" + std::to_string(format::kMaxFieldLength) + ")");
            return;
        }
        result_.text += "$$" + key + "=" + stored + lineBreak_;
    }

    // A "$$" would start a new entry inside the text, a NUL end the source for the build.
    bool holdsNoMarkerOrNul(const std::string& key, const std::string& text, std::size_t line) {
        if (text.find("$$") != std::string::npos) {
            error(line, "text-holds-marker", "the text of " + base::quoted(key) + " holds \"$$\", which would start a new entry");
            return false;
        }
        if (text.find('\0') != std::string::npos) {
            error(line, "text-holds-nul", "the text of " + base::quoted(key) +
                                              " holds a NUL byte, which would end the source and every entry after it");
            return false;
        }
        return true;
    }

    std::string withLineBreaks(const std::string& text) const {
        if (lineBreak_ == "\n") return text;
        std::string out;
        out.reserve(text.size() + 16);
        for (const char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    }

    void warn(std::size_t line, base::FindingCode code, std::string text) {
        errors_.report(Finding{file_, line, {}, Severity::warning, code, std::move(text)});
    }
    void error(std::size_t line, base::FindingCode code, std::string text) {
        errors_.report(Finding{file_, line, {}, Severity::error, code, std::move(text)});
    }

    const ImportRequest& request_;
    const std::string& file_;
    base::FindingSink& sink_;
    base::CountingSink errors_{sink_};
    const SourceEncoder* encoder_ = nullptr;
    std::string lineBreak_ = "\n";
    std::size_t headerLine_ = 1;
    int primary_ = 0;
    catalog::SourceHeader sourceHeader_;
    const plural::Rule* pluralRule_ = nullptr;
    ImportedSource result_;
};

}  // namespace

std::optional<ImportedSource> importTranslation(const ImportRequest& request, base::FindingSink& sink) {
    return Importer(request, sink).run();
}

}  // namespace hshtab::interchange
