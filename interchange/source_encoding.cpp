// The code page of sources against their bytes; see source_encoding.h.
#include "interchange/source_encoding.h"

#include <algorithm>
#include <cstdio>

#include "base/text_decoding.h"
#include "catalog/source_parser.h"
#include "interchange/source_text.h"
#include "language/charset.h"

namespace hshtab::interchange {
namespace {

constexpr int kEnglishCodePage = 1252;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The offset of the byte that shows `text` is UTF-8, or npos.
std::size_t utf8Evidence(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) return 0;
    const auto high = std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (high == text.end()) return std::string_view::npos;  // ASCII, the common case, in one pass
    const auto at = std::size_t(high - text.begin());
    text = text.substr(0, std::min(text.find('\0'), text.size()));  // the build reads no further
    if (at >= text.size() || base::firstInvalidUtf8(text) != text.size()) return std::string_view::npos;
    return at;
}

std::size_t lineAt(std::string_view text, std::size_t at) {
    return 1 + std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
}

// The text of the first stored LS_USPRIMARYLANGUAGE entry, as lookups find it.
class LanguageEntry final : public catalog::SourceObserver {
public:
    void stored(const catalog::SourceEntry& entry) override {
        if (!text && entry.key == language::kPrimaryLanguageKey) text = entry.value;
    }
    void dropped(const catalog::DroppedEntry&) override {}
    std::optional<std::string_view> text;
};

}  // namespace

SourceCodePage codePageOfSource(const catalog::SourceHeader& header, const std::string_view* languageText) {
    if (header.codePage) return {*header.codePage, "that its header declares", true};
    if (!languageText)
        return {kEnglishCodePage,
                std::string("that of English, since it has no ") + language::kPrimaryLanguageKey + " entry"};
    const int primary = primaryLanguageOf(std::string(*languageText));
    return {codePageOfLanguage(primary), "that of its language " + describeLanguage(primary)};
}

std::optional<base::Finding> utf8SourceFinding(std::string_view text, const SourceCodePage& codePage,
                                               const std::string& file, base::Severity severity) {
    if (codePage.codePage == 0 || codePage.codePage == catalog::kUtf8CodePage || codePage.declared) return std::nullopt;
    const auto at = utf8Evidence(text);
    if (at == std::string_view::npos) return std::nullopt;
    const bool mark = at == 0 && text.starts_with(kByteOrderMark);
    const std::string target = "CP" + std::to_string(codePage.codePage);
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

bool looksLikeUtf8(std::string_view text) { return utf8Evidence(text) != std::string_view::npos; }

// Declared UTF-8 but not: the library would hand the program bytes it cannot read.
std::optional<base::Finding> notUtf8Finding(std::string_view text, const std::string_view* languageText,
                                            const std::string& file) {
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    const std::size_t at = base::firstInvalidUtf8(text);
    if (at == text.size()) return std::nullopt;
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", unsigned(static_cast<unsigned char>(text[at])));
    std::string message = std::string("the header declares `") + std::string(catalog::kHeaderPrefix) +
                          " code-page 65001`, but byte " + byte + " is not UTF-8; the program would show it garbled";
    const auto language = codePageOfSource({}, languageText);
    if (language.codePage && language.codePage != catalog::kUtf8CodePage) {
        const std::string from = "CP" + std::to_string(language.codePage);
        message += "; if the source is in code page " + std::to_string(language.codePage) + ", " + language.reason +
                   ", convert it with `iconv -f " + from + " -t UTF-8 " + file + " > " + file + ".utf8`";
    }
    return base::Finding{file, lineAt(text, at), {}, base::Severity::error, "not-utf8", std::move(message)};
}

bool checkSourceEncoding(std::string_view text, const std::string& file, base::FindingSink& sink) {
    const auto header = catalog::readSourceHeader(text, file, sink);
    const bool declaredUtf8 = header.codePage == catalog::kUtf8CodePage;
    if (!declaredUtf8 && utf8Evidence(text) == std::string_view::npos) return true;
    LanguageEntry language;
    catalog::parseSource(text, language, catalog::LineNumbers::notCounted);
    const std::string_view* languageText = language.text ? &*language.text : nullptr;
    if (declaredUtf8) {
        auto finding = notUtf8Finding(text, languageText, file);
        if (finding) sink.report(std::move(*finding));
        return !finding;
    }
    if (auto finding = utf8SourceFinding(text, codePageOfSource(header, languageText), file, base::Severity::warning))
        sink.report(std::move(*finding));
    return true;
}

}  // namespace hshtab::interchange
