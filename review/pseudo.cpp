// Pseudo-localization of texts and of whole sources; see pseudo.h.
#include "review/pseudo.h"

#include <array>

#include "format/key_rule.h"
#include "catalog/code_page_reading.h"
#include "format/table_format.h"
#include "review/printf_format.h"

namespace hshtab::review {
namespace {

// Each ASCII letter's look-alike in Windows-1252, or the letter itself where that code page
// has no accented form of it that still reads as the letter.
constexpr std::array<char, 128> lookAlikes() {
    std::array<char, 128> table{};
    for (int c = 0; c < 128; ++c) table[c] = char(c);
    const char* pairs[][2] = {
        {"A", "\xC5"}, {"a", "\xE5"}, {"C", "\xC7"}, {"c", "\xE7"}, {"D", "\xD0"}, {"d", "\xF0"},
        {"E", "\xC9"}, {"e", "\xE9"}, {"I", "\xCE"}, {"i", "\xEE"}, {"N", "\xD1"}, {"n", "\xF1"},
        {"O", "\xD6"}, {"o", "\xF6"}, {"U", "\xDB"}, {"u", "\xFB"}, {"Y", "\xDD"}, {"y", "\xFD"},
        {"S", "\x8A"}, {"s", "\x9A"}, {"Z", "\x8E"}, {"z", "\x9E"}, {"f", "\x83"}, {"p", "\xFE"},
    };
    for (const auto& pair : pairs) table[std::size_t(pair[0][0])] = pair[1][0];
    return table;
}
constexpr auto kLookAlikes = lookAlikes();

// A look-alike in UTF-8: its Windows-1252 byte's character.
void appendInUtf8(std::string& out, char lookAlike) {
    const auto byte = static_cast<unsigned char>(lookAlike);
    if (byte < 0x80) {
        out += lookAlike;
        return;
    }
    const unsigned character = byte == 0x8A ? 0x160 : byte == 0x9A ? 0x161 : byte == 0x8E ? 0x17D
                               : byte == 0x9E ? 0x17E : byte == 0x83 ? 0x192 : byte;
    out += char(0xC0 | (character >> 6));
    out += char(0x80 | (character & 0x3F));
}

bool isAsciiLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What must stay after the closing bracket so that the text still ends as its base does; a
// final "&" that marks nothing too, since "]" after it would be marked.
std::size_t endingLength(std::string_view core) {
    for (const std::string_view ending : {"...", "\xE2\x80\xA6", "\x85", ":"})
        if (core.ends_with(ending)) return ending.size();
    const std::size_t ampersands = core.size() - core.find_last_not_of('&') - 1;
    return ampersands % 2;
}

// Short texts grow more: a label of a few letters has the least room to spare in English and
// the most to gain in most other languages.
std::size_t paddingLength(std::size_t length, int expandPercent) {
    if (expandPercent <= 0 || length == 0) return 0;
    const int scaledPercent = length <= 10   ? expandPercent * 5 / 2
                              : length <= 20 ? expandPercent * 2
                              : length <= 30 ? expandPercent * 3 / 2
                                             : expandPercent;
    return (length * std::size_t(scaledPercent) + 99) / 100;
}

// The core of a text (without its outer white space and ending) with its letters replaced
// and what must stay kept.
class CoreRewriter {
public:
    CoreRewriter(std::string_view core, LookAlikes lookAlikes) : core_(core), utf8_(lookAlikes == LookAlikes::utf8) {
        const auto format = parsePrintfFormat(core);
        if (format.isFormat()) markKept(format);
        rewrite();
    }
    const std::string& text() const { return text_; }

private:
    void markKept(const PrintfFormat& format) {
        kept_.assign(core_.size(), false);
        for (const auto& conversion : format.conversions)
            for (std::size_t i = 0; i < conversion.length; ++i) kept_[conversion.offset + i] = true;
        for (const auto offset : format.literalPercents) kept_[offset] = kept_[offset + 1] = true;
    }

    bool isKept(std::size_t at) const { return !kept_.empty() && kept_[at]; }

    void rewrite() {
        for (std::size_t at = 0; at < core_.size(); ++at) {
            const char c = core_[at];
            if (isKept(at)) {
                text_ += c;
            } else if (c == '%' && at + 1 < core_.size() && isAsciiLetter(core_[at + 1])) {
                // Not a printf format, but maybe strftime's or a URI's: "%H:%M" stays readable
                // to whatever reads it.
                text_ += c;
                text_ += core_[++at];
            } else if (c == '&' && at + 1 < core_.size()) {
                // "&&" stays a literal "&"; the letter a mark marks stays, so its key stays.
                text_ += c;
                text_ += core_[++at];
            } else if (static_cast<unsigned char>(c) < 0x80) {
                if (utf8_)
                    appendInUtf8(text_, kLookAlikes[std::size_t(c)]);
                else
                    text_ += kLookAlikes[std::size_t(c)];
            } else {
                text_ += c;
            }
        }
    }

    std::string_view core_;
    bool utf8_;
    std::vector<bool> kept_;
    std::string text_;
};

}  // namespace

std::string pseudoText(std::string_view text, int expandPercent, LookAlikes lookAlikes) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isWhiteSpace(text[begin])) ++begin;
    while (end > begin && isWhiteSpace(text[end - 1])) --end;
    if (begin == end) return std::string(text);
    std::string_view core = text.substr(begin, end - begin);
    const std::string_view ending = core.substr(core.size() - endingLength(core));
    core.remove_suffix(ending.size());

    std::string result(text.substr(0, begin));
    result += '[';
    result += CoreRewriter(core, lookAlikes).text();
    if (const std::size_t padding = paddingLength(core.size(), expandPercent)) {
        result += ' ';
        result.append(padding - 1, '~');
    }
    result += ']';
    result += ending;
    result += text.substr(end);
    return result;
}

std::string pseudoSource(const catalog::Catalog& base, base::FindingSink& sink, int expandPercent) {
    std::string source = "Pseudo-localized texts written by `hshtab pseudo`; build them, do not translate them.\n";
    // The header's code page and the language entries stay, so the table reads as its base's.
    if (base.header().codePage)
        source.append(catalog::kHeaderPrefix).append(" code-page ").append(std::to_string(*base.header().codePage)) += '\n';
    const bool utf8 = catalog::readCodePage(base, 0).rule.codePage == catalog::kUtf8CodePage;
    for (const auto& entry : base.entries()) {
        if (!base.isFirst(entry)) continue;  // a later duplicate: the build would drop it
        const std::string text = catalog::isTableOwnKey(entry.key)
                                     ? std::string(entry.value)
                                     : pseudoText(entry.value, expandPercent, utf8 ? LookAlikes::utf8 : LookAlikes::windows1252);
        const char* unwritable = text.find("$$") != std::string::npos   ? "holds \"$$\", which starts an entry"
                                 : text.ends_with('\n') || text.ends_with('\r') ? "ends in a line break, which the build removes"
                                 : text.size() > format::kMaxFieldLength ? "grows longer than 65535 bytes"
                                                                         : nullptr;
        if (unwritable) {
            sink.report({base.file(), entry.line, {}, base::Severity::error, "unwritable-text",
                         "key " + base::quoted(entry.key) + ": the pseudo text " + unwritable});
            continue;
        }
        source.append("$$").append(entry.key).append("=").append(text).append("\n");
    }
    return source;
}

}  // namespace hshtab::review
