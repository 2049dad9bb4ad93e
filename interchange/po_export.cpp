// PO files from sources; see po_export.h.
#include "interchange/po_export.h"

#include "interchange/po_writer.h"
#include "language/charset.h"
#include "language/language_codes.h"
#include "review/plural_forms.h"
#include "review/printf_format.h"
#include "review/translation_review.h"

namespace hshtab::interchange {

namespace {

using base::Finding;
using base::Severity;

constexpr int kEnglishCodePage = 1252;  // of a base without a language entry: English, LCID 1033

// Passes findings on, with errors made warnings: an export keeps a text that fails a check,
// marked fuzzy for the translator.
class DowngradingSink final : public base::FindingSink {
public:
    explicit DowngradingSink(base::FindingSink& next) : next_(next) {}
    void report(Finding finding) override {
        if (finding.severity == Severity::error) {
            failed_ = true;
            finding.severity = Severity::warning;
            finding.text += "; exported as fuzzy";
        }
        next_.report(std::move(finding));
    }
    bool takeFailed() { return std::exchange(failed_, false); }

private:
    base::FindingSink& next_;
    bool failed_ = false;
};

std::string fileStem(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find('.');
    return dot == 0 || dot == std::string::npos ? name : name.substr(0, dot);
}

std::vector<std::string> commentLines(const std::string& preamble) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < preamble.size();) {
        const auto end = std::min(preamble.find('\n', at), preamble.size());
        lines.push_back(preamble.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

HeaderFields standardFields(const std::string& project, const std::string& language) {
    return {{"Project-Id-Version", project}, {"PO-Revision-Date", ""},      {"Last-Translator", ""},
            {"Language-Team", ""},           {"Language", language},        {"MIME-Version", "1.0"},
            {"Content-Type", "text/plain; charset=UTF-8"}, {"Content-Transfer-Encoding", "8bit"}};
}

const char* lineBreakName(LineBreaks breaks) { return breaks == LineBreaks::crlf ? "CRLF" : "LF"; }

// The message of a base entry, with an empty msgstr. A text declared no format gets
// "no-c-format", which keeps msgfmt -c from reading it as one too.
PoMessage templateMessage(const catalog::Entry& base, const std::string& baseFile, bool notFormat) {
    PoMessage message;
    message.hasContext = true;
    message.key = base.key;
    message.msgid = base.value;
    message.references.push_back(baseFile + ":" + std::to_string(base.line));
    if (notFormat) message.flags.push_back("no-c-format");
    else if (review::isPrintfFormat(base.value)) message.flags.push_back("c-format");
    return message;
}

// The message of a base entry with `forms` empty msgstr[N] when it is a plural message: its
// msgid_plural is the base's form 1 ("KEY[1]").
PoMessage templateMessage(const catalog::Entry& base, const std::string& baseFile, bool notFormat,
                          const review::PluralForms& plurals, int forms) {
    PoMessage message = templateMessage(base, baseFile, notFormat);
    if (!plurals.isPluralMessage(base.key)) return message;
    message.plural = true;
    message.msgidPlural = plurals.baseTextOf({base.key, 1}).value;
    message.forms.assign(std::size_t(forms), std::string());
    if (message.flags.empty() && review::isPrintfFormat(message.msgidPlural)) message.flags.push_back("c-format");
    return message;
}

// Calls `visit` with each entry of the base that a template holds: all but the table's own
// entries, which travel in the PO header (Language, X-Hshtab-Primary-Language,
// X-Hshtab-Code-Page, Plural-Forms), and the later forms of plural messages, which are part
// of their message.
template <typename Visit>
void forTemplateEntries(const SourceInUtf8& base, const review::PluralForms& plurals, Visit visit) {
    for (const auto& entry : base.catalog.entries())
        if (!catalog::isTableOwnKey(entry.key) && !plurals.laterForm(entry.key)) visit(entry);
}

// gettext joins msgctxt and msgid with the byte 0x04 and refuses a string that holds one; no
// escape writes it otherwise. False, with an error at the entry, for a key or text holding it.
bool fitsPo(const catalog::Entry& entry, const std::string& file, base::FindingSink& sink) {
    constexpr char kContextSeparator = '\x04';
    const bool inKey = entry.key.find(kContextSeparator) != std::string::npos;
    if (!inKey && entry.value.find(kContextSeparator) == std::string::npos) return true;
    sink.report({file, entry.line, {}, Severity::error, "po-context-separator",
                 std::string(inKey ? "the key " : "the text of ") + base::quoted(entry.key) +
                     " holds the byte 0x04, which gettext reads as the end of a msgctxt; a PO file cannot hold it"});
    return false;
}

template <typename Entries>
bool allFitPo(const Entries& entries, const std::string& file, base::FindingSink& sink) {
    bool fit = true;
    for (const auto& entry : entries) fit = fitsPo(entry, file, sink) && fit;
    return fit;
}

// `msgfmt -c` refuses a translation that begins or ends with a line break where its base
// does not, or the reverse; a fuzzy message it does not check.
std::optional<std::string> lineBreakEdgeDiffers(std::string_view base, std::string_view translation) {
    const auto begins = [](std::string_view text) { return text.starts_with('\n'); };
    const auto ends = [](std::string_view text) { return text.ends_with('\n'); };
    if (begins(base) != begins(translation))
        return begins(translation) ? "begins with a line break, its base does not" : "does not begin with a line break as its base does";
    if (ends(base) != ends(translation))
        return ends(translation) ? "ends with a line break, its base does not" : "does not end with a line break as its base does";
    return std::nullopt;
}

void dropFlag(std::vector<std::string>& flags, std::string_view flag) {
    std::erase_if(flags, [&](const std::string& f) { return f == flag; });
}

// The flags of a translated message, so that `msgfmt -c` accepts it: fuzzy where a check
// failed (it checks no fuzzy message) or the line breaks at its edges differ; c-format left
// out where Windows' printf reads both formats alike and glibc's does not ("%I64d" for
// "%lld"), the import's own check standing in for msgfmt's.
void flagForGettext(PoMessage& message, const catalog::Entry& base, const catalog::Entry& translated,
                    bool checksFailed, const std::string& file, base::FindingSink& sink) {
    bool fuzzy = checksFailed;
    if (const auto edge = lineBreakEdgeDiffers(base.value, translated.value); edge && !fuzzy) {
        sink.report({file, translated.line, {}, Severity::warning, "po-line-break-edge",
                     "the text of " + base::quoted(base.key) + " " + *edge +
                         "; msgfmt -c refuses that, so it is exported as fuzzy"});
        fuzzy = true;
    }
    if (fuzzy)
        message.flags.insert(message.flags.begin(), "fuzzy");
    else if (!review::gettextAcceptsFormats(base.value, translated.value))
        dropFlag(message.flags, "c-format");
}

std::optional<SourceInUtf8> readBase(const InputText& base, std::optional<int> codePage, base::FindingSink& sink) {
    return readSourceInUtf8(base, {codePage, kEnglishCodePage, "--base-codepage"}, sink);
}

// The forms of a plural message from the translation's "KEY", "KEY[1]", ...: form 0 checked
// against the base's form 0, the others against the base's own form or its form 1.
void exportForms(const catalog::Entry& base, const catalog::Catalog& texts, const review::PluralForms& plurals,
                 PoMessage& message, DowngradingSink& checks, const std::string& baseFile, bool notFormat) {
    for (int form = 0; form < int(message.forms.size()); ++form) {
        const std::string key = plural::formKey(base.key, form);
        const auto* translated = texts.find(key);
        if (!translated) continue;
        message.forms[std::size_t(form)] = std::string(translated->value);
        review::checkText(form == 0 ? base : plurals.baseTextOf({base.key, form}), *translated, texts.file(), checks,
                          baseFile, plurals.formatCheck(key, notFormat));
    }
    message.value = message.forms.front();
    if (checks.takeFailed()) message.flags.insert(message.flags.begin(), "fuzzy");
}

}  // namespace

std::optional<std::string> makeTemplate(const TemplateRequest& request, base::FindingSink& sink) {
    const auto base = readBase(request.base, request.baseCodePage, sink);
    if (!base || !allFitPo(base->catalog.entries(), request.base.file, sink)) return std::nullopt;
    PoWriter writer;
    auto fields = standardFields(request.project.empty() ? fileStem(request.base.file) : request.project, "");
    // The rule of the base's own language, where xgettext writes a placeholder that msgfmt -c
    // refuses; msginit replaces it by the rule of the language it starts.
    const review::PluralForms plurals(base->catalog, base->catalog);
    if (plurals.hasPluralMessages()) fields.emplace_back(kPluralFormsField, std::string(plurals.rule().expression()));
    fields.emplace_back(kLineBreaksField, lineBreakName(base->lineBreaks));
    writer.header(commentLines(base->preamble), fields);
    forTemplateEntries(*base, plurals, [&](const catalog::Entry& entry) {
        writer.message(templateMessage(entry, request.base.file, base->catalog.header().isNotFormat(entry.key), plurals,
                                       plurals.forms()));
    });
    return writer.take();
}

std::optional<std::string> exportTranslation(const ExportRequest& request, base::FindingSink& sink) {
    const auto base = readBase(request.base, request.baseCodePage, sink);
    const auto translation = readSourceInUtf8(request.translation, {request.codePage, 0, "--codepage"}, sink);
    if (!base || !translation) return std::nullopt;
    const bool baseFits = allFitPo(base->catalog.entries(), request.base.file, sink);
    if (!allFitPo(translation->catalog.entries(), request.translation.file, sink) || !baseFits) return std::nullopt;

    const auto& languageText = translation->primaryLanguageText;
    const std::string code =
        languageText ? std::string(language::codeOfPrimaryLanguage(primaryLanguageOf(*languageText))) : std::string();
    HeaderFields fields = standardFields(fileStem(request.base.file), code);
    const review::PluralForms plurals(base->catalog, translation->catalog);
    if (plurals.hasPluralMessages()) fields.emplace_back(kPluralFormsField, std::string(plurals.rule().expression()));
    if (languageText && isLanguageNumber(*languageText)) {
        fields.emplace_back(kPrimaryLanguageField, *languageText);
    } else if (languageText) {
        const auto* entry = translation->catalog.find(language::kPrimaryLanguageKey);
        sink.report({request.translation.file, entry ? entry->line : 1, {}, Severity::warning, "language-text",
                     std::string(language::kPrimaryLanguageKey) + " " + base::quoted(*languageText) +
                         " is more than a number; the PO file carries only its language, and po import writes it as a number"});
    }
    fields.emplace_back(kLineBreaksField, lineBreakName(translation->lineBreaks));
    fields.emplace_back(kCodePageField, std::to_string(translation->codePage));
    PoWriter writer;
    auto comments = commentLines(translation->preamble);
    if (plurals.hasPluralMessages()) std::erase_if(comments, catalog::isPluralFormsLine);  // Plural-Forms says it
    writer.header(comments, fields);

    const auto& texts = translation->catalog;
    DowngradingSink checks(sink);
    forTemplateEntries(*base, plurals, [&](const catalog::Entry& entry) {
        const bool notFormat = base->catalog.header().isNotFormat(entry.key) || texts.header().isNotFormat(entry.key);
        PoMessage message = templateMessage(entry, request.base.file, notFormat, plurals, plurals.forms());
        if (message.plural) {
            exportForms(entry, texts, plurals, message, checks, request.base.file, notFormat);
        } else if (const auto* translated = texts.find(entry.key)) {
            message.value = translated->value;
            if (translated->value.empty() && !entry.value.empty())
                sink.report({texts.file(), translated->line, {}, Severity::warning, "empty-translation",
                             "the empty text of " + base::quoted(entry.key) +
                                 " reads as untranslated in a PO file; po import gives it the base text"});
            review::checkText(entry, *translated, texts.file(), checks, request.base.file,
                              notFormat ? review::FormatCheck::skip : review::FormatCheck::compare,
                              {catalog::kUtf8CodePage, catalog::kUtf8CodePage});  // both read into UTF-8
            flagForGettext(message, entry, *translated, checks.takeFailed(), texts.file(), sink);
        }
        writer.message(message);
    });
    for (const auto& entry : texts.entries()) {
        if (catalog::isTableOwnKey(entry.key) || base->catalog.find(entry.key)) continue;
        if (plurals.laterForm(entry.key)) {  // a form of a message above, or one no count shows
            plurals.reportSurplus(entry, sink);
            continue;
        }
        PoMessage message;
        message.obsolete = message.hasContext = true;
        message.key = entry.key;
        message.value = entry.value;
        writer.message(message);
    }
    return writer.take();
}

}  // namespace hshtab::interchange
