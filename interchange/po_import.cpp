// Sources from PO files; see po_import.h.
#include "interchange/po_import.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "catalog/duplicate_keys.h"
#include "catalog/source_header.h"
#include "hshtab_plural.hpp"
#include "format/key_rule.h"
#include "format/table_format.h"
#include "interchange/code_page_text.h"
#include "interchange/po_export.h"
#include "interchange/po_reader.h"
#include "interchange/source_encoding.h"
#include "language/charset.h"
#include "language/code_pages.h"
#include "language/language_codes.h"
#include "review/plural_forms.h"
#include "review/translation_review.h"

namespace hshtab::interchange {

namespace {

using base::Finding;
using base::Severity;

// Findings about the header's comments stand at the header's line of the PO file, not at
// their line among the comments.
class HeaderLines final : public base::FindingSink {
public:
    // Keeps references to the file name and the next sink, so it must not outlive them;
    // sourceHeaderOf() makes one on the stack for a single read.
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

// Findings of one form of a plural message name it, msgstr[N], and stand at its line.
class FormFindings final : public base::FindingSink {
public:
    FormFindings(std::size_t form, std::size_t line, base::FindingSink& next) : form_(form), line_(line), next_(next) {}
    void report(Finding finding) override {
        finding.text = "msgstr[" + std::to_string(form_) + "]: " + finding.text;
        if (line_) finding.line = line_;
        next_.report(std::move(finding));
    }

private:
    std::size_t form_;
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
        if (po->header) comments_ = headerComments(*po);
        if (po->header) sourceHeader_ = sourceHeaderOf(comments_);
        const auto language = languageEntry(*po);
        if (errors_.counts().errors() != 0 || !readRule(*po, language)) return std::nullopt;
        result_.codePage = codePage(*po, language);
        if (result_.codePage == 0) return std::nullopt;
        SourceEncoder encoder(result_.codePage);
        if (!encoder.status().isOk()) {
            error(headerLine_, "code-page-unavailable", encoder.status().message());
            return std::nullopt;
        }
        encoder_ = &encoder;
        if (!lineBreaks(*po)) return std::nullopt;
        const bool carried = po->header && preamble(comments_);
        declareCodePage(language, carried && sourceHeader_.codePage == result_.codePage);
        if (ownRule_ && !sourceHeader_.pluralForms)
            result_.text += std::string(catalog::kHeaderPrefix) + " plural-forms " + ownRule_->text() + lineBreak_;
        if (language) result_.text += "$$" + std::string(language::kPrimaryLanguageKey) + "=" + *language + lineBreak_;
        catalog::DuplicateKeys duplicates;
        for (const auto& message : po->messages) entry(message, duplicates);
        if (errors_.counts().errors() != 0) return std::nullopt;
        declareWhereBytesLookLikeUtf8();
        return std::move(result_);
    }

private:
    // Texts in an 8-bit code page whose bytes happen to form UTF-8 (Czech "\xC3\xA1" reads as
    // one character in UTF-8) would make check and build take the source for UTF-8 and advise
    // an iconv that garbles it; the header's code-page line says what they are.
    void declareWhereBytesLookLikeUtf8() {
        if (result_.codePage == catalog::kUtf8CodePage || !looksLikeUtf8(result_.text)) return;
        base::FindingList ignored;
        if (catalog::readSourceHeader(result_.text, file_, ignored).codePage == result_.codePage) return;
        result_.text.insert(0, std::string(catalog::kHeaderPrefix) + " code-page " + std::to_string(result_.codePage) +
                                   lineBreak_);
    }

    // The language entry's text: the header's X-Hshtab-Primary-Language where it names the
    // header's Language, else the Language's identifier as "0x" and two hex digits.
    std::optional<std::string> languageEntry(const PoFile& po) {
        const std::string code = po.headerField("Language");
        const std::string written = po.headerField(kPrimaryLanguageField);
        // Tested before the Language is looked at, so a malformed field is an error even where the
        // Language alone would have given the entry.
        if (!written.empty() && !isLanguageNumber(written)) {
            error(fieldLine(po, kPrimaryLanguageField), "bad-primary-language-field",
                  std::string(kPrimaryLanguageField) + " " + base::quoted(written) +
                      " is no number as a source writes it (0x05 or 5)");
            return std::nullopt;
        }
        if (code.empty()) {
            // Without a Language the field has nothing to be compared with and is taken as it
            // stands.
            if (!written.empty()) return written;
            warn(headerLine_, "no-language", std::string("the header names no Language, so the source gets no ") +
                                                 language::kPrimaryLanguageKey + " entry");
            return std::nullopt;
        }
        const auto primary = language::primaryLanguageOfCode(code);
        if (!primary) {
            // An unknown Language is only a warning when the request or the header's code page
            // field settles the code page, since the language is then not needed to find it.
            if (request_.codePage || !po.headerField(kCodePageField).empty()) {
                warn(headerLine_, "unknown-language", "the header's Language '" + code + "' is unknown here, so the source gets no " +
                                                          language::kPrimaryLanguageKey + " entry");
                return written.empty() ? std::nullopt : std::optional<std::string>(written);
            }
            return std::nullopt;  // codePage() says why nothing can be written
        }
        // Kept for codePage(), which needs the identifier and not the text of the entry.
        primary_ = *primary;
        // Returns the field's own spelling, so an entry written as "5" is not turned into "0x05"
        // on its way through a PO file.
        if (!written.empty() && primaryLanguageOf(written) == *primary) return written;
        if (!written.empty())
            warn(headerLine_, "language-mismatch", std::string(kPrimaryLanguageField) + " '" + written +
                                                       "' does not name the Language '" + code + "'; the Language holds");
        // Sixteen bytes are ample: "0x", at most eight digits of a 32-bit value and the closing
        // NUL take eleven.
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
        // A PO file in a Windows code page's charset (Big5 for Traditional Chinese) says it.
        if (const int named = language::codePageOfCharsetName(charsetOf(po))) return named;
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

    // The header's comments, less a plural rule there when the header has a Plural-Forms field.
    std::vector<std::string> headerComments(const PoFile& po) const {
        std::vector<std::string> comments = po.header->translatorComments;
        if (!po.headerField(kPluralFormsField).empty()) std::erase_if(comments, catalog::isPluralFormsLine);
        return comments;
    }

    // The rule of the plural messages: the header's Plural-Forms (else a plural-forms line
    // among its comments), kept as the source's own unless it is the language's rule.
    bool readRule(const PoFile& po, const std::optional<std::string>& language) {
        const plural::Rule& languageRule =
            plural::ruleOf(language ? std::optional<int>(primaryLanguageOf(*language)) : std::nullopt);
        const std::string field = po.headerField(kPluralFormsField);
        if (!field.empty()) {
            auto fault = plural::ruleFault(field);
            // The rule becomes a line of the source before its first entry: "$$" would start
            // an entry there, and other bytes than printable ASCII need a code page.
            const bool printable = std::all_of(field.begin(), field.end(), [](char c) { return c >= ' ' && c <= '~'; });
            if (!fault && (!printable || field.find("$$") != std::string::npos))
                fault = "holds \"$$\" or a byte that is not printable ASCII, which a source's header line cannot carry";
            if (fault) {
                error(fieldLine(po, kPluralFormsField), "plural-rule",
                      std::string(kPluralFormsField) + " " + base::quoted(field) + " " + *fault);
                return false;
            }
            ownRule_ = plural::OwnRule::read(field);
            ruleName_ = "the header's Plural-Forms (" + field + ")";
        } else if (sourceHeader_.pluralForms) {
            ownRule_ = plural::OwnRule::read(*sourceHeader_.pluralForms);
            ruleName_ = "the header's plural-forms line (" + *sourceHeader_.pluralForms + ")";
        } else {
            ruleName_ = std::string("its language's rule (") + languageRule.expression + ")";
        }
        if (ownRule_ && !sourceHeader_.pluralForms &&
            review::sameRule(plural::Choice(languageRule, &*ownRule_), plural::Choice(languageRule)))
            ownRule_.reset();  // the language's own, in whatever words
        rule_.emplace(languageRule, ownRule_ ? &*ownRule_ : nullptr);
        picks_ = review::picksOf(*rule_);
        return true;
    }

    // The source declares its code page where its language does not give it, so that the
    // table built from it is read in it (the build carries the line into LS_CODEPAGE). A
    // code-page line of the header's comments that says another is not written.
    void declareCodePage(const std::optional<std::string>& language, bool declaredByComments) {
        const int ofLanguage = language ? code_page::ofLanguage(primaryLanguageOf(*language)) : 0;
        if (declaredByComments || ofLanguage == result_.codePage) return;
        result_.text += std::string(catalog::kHeaderPrefix) + " code-page " + std::to_string(result_.codePage) + lineBreak_;
    }

    // The comments without a code-page line that says another code page than the source's.
    std::vector<std::string> withoutOtherCodePage(const std::vector<std::string>& comments) const {
        if (!sourceHeader_.codePage || *sourceHeader_.codePage == result_.codePage) return comments;
        std::vector<std::string> kept;
        const std::string line = std::string(catalog::kHeaderPrefix) + " code-page";
        for (const auto& comment : comments)
            if (!comment.starts_with(line)) kept.push_back(comment);
        return kept;
    }

    // The header's comments are the text before the source's first entry, header lines and all.
    catalog::SourceHeader sourceHeaderOf(const std::vector<std::string>& comments) {
        // Rebuilds the text as the reader of sources expects it, one comment a line. What it
        // declares, a code page or keys that are no formats, is used by codePage(), entry() and
        // checkForm().
        std::string text;
        for (const auto& line : comments) text += line + "\n";
        HeaderLines lines(file_, headerLine_, errors_);
        return catalog::readSourceHeader(text, file_, lines);
    }

    // A missing field means LF. Another value is an error rather than a silent default, as it
    // would change every line of the source.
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
        // The opening quote is part of the search, so the name matches only at the start of a
        // quoted string: `"X-Hshtab-Code-Page:` finds the field's line, not a mention of the name
        // within other text.
        std::string opening(1, '"');
        opening.append(name).push_back(':');
        std::size_t line = 1;
        for (std::size_t at = 0; at < text.size(); ++line) {
            const auto end = std::min(text.find('\n', at), text.size());
            // Lines above the header's msgstr are counted but not searched, so a translator
            // comment that quotes the field is not taken for it.
            if (line >= po.header->msgstrLine && text.substr(at, end - at).find(opening) != std::string_view::npos)
                return line;
            // A last line without a line break has `end` at the size of the text, so `at` passes
            // it and the loop ends.
            at = end + 1;
        }
        return po.header->msgstrLine;
    }

    // The header's comments become the text before the first entry, which the build ignores;
    // a "$$" would start an entry there, a NUL end the source. Whether they were written.
    bool preamble(const std::vector<std::string>& allComments) {
        const auto comments = withoutOtherCodePage(allComments);
        std::string text;
        for (const auto& line : comments) text += line + "\n";
        if (text.find("$$") != std::string::npos || (text.size() >= 2 && text[text.size() - 2] == '$')) {
            warn(headerLine_, "preamble-marker", "the header's comments hold \"$$\" and are not written");
            return false;
        }
        if (text.find('\0') != std::string::npos) {
            warn(headerLine_, "preamble-nul", "the header's comments hold a NUL byte and are not written");
            return false;
        }
        std::string encoded;
        if (const auto fault = encoder_->encode(text, encoded)) {
            warn(headerLine_, "preamble-code-page", "the header's comments hold the " + fault->what + ", which code page " +
                                                        std::to_string(result_.codePage) + " cannot hold; they are not written");
            return false;
        }
        result_.text += withLineBreaks(encoded);
        return true;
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
        if (const auto fault = format::keyFault(key)) {
            error(line, format::codeOf(*fault), "key " + base::quoted(key) + " " + format::describe(*fault));
            return;
        }
        if (key == language::kPrimaryLanguageKey || key == language::kCodePageKey) {
            warn(line, "language-message", "a message " + key + " is skipped: the header's " +
                                               (key == language::kCodePageKey ? kCodePageField : "Language") +
                                               " gives it");
            ++result_.skipped;
            return;
        }
        if (catalog::isTableOwnKey(key)) {
            warn(line, "table-entry-message", "a message " + key + " is skipped: entries LS_... are the table's own, "
                                              "and the header gives them (Plural-Forms: the table's plural rule)");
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
        std::size_t& count = translated ? result_.translated : result_.untranslated;
        if (!translated && request_.untranslated == Untranslated::omit) {
            ++count;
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
        ++count;
    }

    // A plural message becomes "KEY", "KEY[1]", ... for each form of the rule. It is
    // translated when each of them is; untranslated, its forms get msgid and msgid_plural, as
    // gettext shows them. As msgfmt does, forms out of order and another number of forms than
    // the rule's are refused.
    void pluralEntry(const PoMessage& message) {
        const std::string& key = message.key;
        if (!formsInOrder(message)) return;
        const std::size_t forms = std::size_t(rule_->forms());
        bool filled = message.forms.size() == forms, any = false;
        for (const auto& form : message.forms) {
            filled = filled && !form.empty();
            any = any || !form.empty();
        }
        if (any && message.forms.size() != forms) {
            error(message.msgstrLine, "plural-forms",
                  "the message " + base::quoted(key) + " has " + std::to_string(message.forms.size()) +
                      " plural forms (msgstr[0] to msgstr[" + std::to_string(message.forms.size() - 1) + "]), but " +
                      ruleName_ + " has " + std::to_string(forms) + "; they cannot be matched");
            return;
        }
        const bool translated = filled && (request_.useFuzzy || !message.isFuzzy());
        if (!translated && request_.untranslated == Untranslated::omit) {
            ++result_.untranslated;
            return;
        }
        for (std::size_t form = 0; form < forms; ++form) {
            const std::string& base = form == 0 ? message.msgid : message.msgidPlural;
            if (translated) checkForm(message, form, base);
            write(plural::formKey(key, int(form)), translated ? message.forms[form] : base,
                  translated ? message.msgstrLine : message.msgidLine);
        }
        ++(translated ? result_.translated : result_.untranslated);
    }

    // msgstr[0], msgstr[1], ... each once, in order, as msgfmt requires: the first out of
    // place is an error.
    bool formsInOrder(const PoMessage& message) {
        for (std::size_t i = 0; i < message.formKeywords.size(); ++i) {
            const auto& keyword = message.formKeywords[i];
            if (keyword.index == i) continue;
            const std::string named = "msgstr[" + std::to_string(keyword.index) + "]";
            error(keyword.line, "plural-index",
                  keyword.index < i ? "the message " + base::quoted(message.key) + " has " + named + " a second time"
                                    : "the message " + base::quoted(message.key) + " lacks msgstr[" + std::to_string(i) +
                                          "]: " + named + " follows " + (i ? "msgstr[" + std::to_string(i - 1) + "]" : "msgid_plural"));
            return false;
        }
        return true;
    }

    void checkForm(const PoMessage& message, std::size_t form, const std::string& baseText) {
        catalog::Entry base;
        base.key = message.key;
        base.value = baseText;
        base.line = message.msgidLine;
        catalog::Entry text = base;
        text.value = message.forms[form];
        text.line = message.msgstrLine;
        const bool notFormat = message.isNotFormat() || sourceHeader_.isNotFormat(message.key);
        const std::size_t line = form < message.formKeywords.size() ? message.formKeywords[form].line : 0;
        FormFindings findings(form, line, errors_);
        review::checkText(base, text, file_, findings, file_,
                          notFormat ? review::FormatCheck::skip : review::formatCheckOfForm(picks_[form]));
    }

    // Adds one entry to the source, or reports an error and adds nothing. `text` is taken by value
    // because line breaks at its end are cut off here.
    void write(const std::string& key, std::string text, std::size_t line) {
        if (!holdsNoMarkerOrNul(key, text, line)) return;
        // Done before encoding, so that the length check below measures what is stored. "Done\r\n"
        // becomes "Done", and a text of line breaks alone becomes an empty entry.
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
        // Only now is the length final: the limit is in bytes of the code page, and with CRLF each
        // line break takes two of them.
        const std::string stored = withLineBreaks(encoded);
        if (stored.size() > format::kMaxFieldLength) {
            error(line, "text-too-long", "the text of " + base::quoted(key) + " is " + std::to_string(stored.size()) +
                                             " bytes long in code page " + std::to_string(result_.codePage) +
                                             ", more than a table stores (" + std::to_string(format::kMaxFieldLength) + ")");
            return;
        }
        // The key is written as it is, having passed keyFault() in entry(); the text has been
        // shown above to hold no "$$" that would split the entry.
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

    // Expects LF breaks and makes them the source's own: with CRLF, "a\nb" becomes "a\r\nb", four
    // bytes for three.
    std::string withLineBreaks(const std::string& text) const {
        if (lineBreak_ == "\n") return text;
        std::string out;
        // Leaves room for sixteen added carriage returns before the string has to grow.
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
    std::vector<std::string> comments_;      // of the header, as the source's text before its first entry
    std::optional<plural::OwnRule> ownRule_;  // the catalog's own rule, when not its language's
    std::optional<plural::Choice> rule_;
    std::string ruleName_;
    std::vector<std::size_t> picks_;  // review::picksOf(rule_)
    ImportedSource result_;
};

}  // namespace

// The Importer lasts for this one call, so its references to the request and the sink need to hold
// no longer than that.
std::optional<ImportedSource> importTranslation(const ImportRequest& request, base::FindingSink& sink) {
    return Importer(request, sink).run();
}

}  // namespace hshtab::interchange
