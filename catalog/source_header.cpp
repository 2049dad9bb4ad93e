// Header lines of sources; see source_header.h.
#include "catalog/source_header.h"

#include <algorithm>
#include <charconv>

#include "format/key_rule.h"
#include "hshtab_code_page.hpp"
#include "hshtab_plural.hpp"

namespace hshtab::catalog {
namespace {

// Reads the header lines before a source's first entry into a SourceHeader and reports those it
// cannot use. readSourceHeader() cuts the text into lines and gives those with the prefix to one
// HeaderReader, which picks a handler by the first word and gathers the results until take(). Of
// the code-page and plural-forms lines the first usable one holds, while the keys of no-c-format
// lines add up. tableEntries() later turns the code page and the rule into table entries.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) return words;
        // The last word has no blank after it, so npos is cut back to the line's size; the next
        // search then starts at the end and finishes the loop.
        const auto end = std::min(line.find_first_of(" \t", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

// Keeps a reference to the file name, which must outlive the reader. take() moves the header out,
// so it comes after the last line().
class HeaderReader {
public:
    HeaderReader(const std::string& file, base::FindingSink& sink) : file_(file), sink_(sink) {}

    void line(std::string_view text, std::size_t number) {
        line_ = number;
        const auto words = wordsOf(text.substr(kHeaderPrefix.size()));
        if (words.empty()) return warn("names nothing; the header knows " + std::string(kKnown));
        if (words[0] == "code-page") return codePage(words);
        if (words[0] == "no-c-format") return notFormats(words);
        // A rule may hold blanks, so it is taken from the raw line, not from the words. The words
        // view `text`, which makes the end of the first one an offset into it.
        if (words[0] == "plural-forms") return pluralForms(text.substr(std::size_t(words[0].end() - text.data())));
        warn("names '" + std::string(words[0]) + "', which the header does not know; it knows " + std::string(kKnown));
    }

    SourceHeader take() { return std::move(header_); }

private:
    void codePage(const std::vector<std::string_view>& words) {
        int number = 0;
        const auto word = words.size() == 2 ? words[1] : std::string_view();
        const auto [end, failed] = std::from_chars(word.data(), word.data() + word.size(), number);
        // A number followed by other characters parses but stops early: "1250x" ends at the "x"
        // and is refused by the comparison with the word's end. A wrong count of words leaves
        // `word` empty and gets the same warning.
        if (word.empty() || failed != std::errc() || end != word.data() + word.size() || number <= 0 || number > 65535)
            return warn("takes one code page number, such as 1250, or 65001 for UTF-8");
        if (header_.codePage) return warn("is a second code-page line; the first holds");
        header_.codePage = number;
        header_.codePageLine = line_;
    }

    void notFormats(const std::vector<std::string_view>& words) {
        if (words.size() == 1) return warn("names no key");
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (const auto fault = format::keyFault(words[i])) {
                warn("names the key " + base::quoted(words[i]) + ", which " + format::describe(*fault));
                // One bad key does not cost the line its other keys.
                continue;
            }
            if (!header_.isNotFormat(words[i])) header_.notFormats.emplace_back(words[i]);
        }
    }

    static constexpr std::string_view kKnown =
        "code-page N, no-c-format KEY... and plural-forms RULE";

    void pluralForms(std::string_view rest) {
        const auto start = std::min(rest.find_first_not_of(" \t"), rest.size());
        const auto end = rest.find_last_not_of(" \t");
        const std::string_view text = end == std::string_view::npos ? std::string_view() : rest.substr(start, end + 1 - start);
        if (text.empty()) return warn("plural-forms gives no rule; write it as a PO header's Plural-Forms, nplurals=N; plural=EXPR;");
        // Tested before the rule is read, so a second line gets only this warning even if its rule
        // is faulty. A faulty first line stores nothing, so a later line can still supply the
        // rule.
        if (header_.pluralForms) return warn("is a second plural-forms line; the first holds");
        if (const auto fault = plural::ruleFault(text))
            return sink_.report({file_, line_, {}, base::Severity::error, "plural-rule",
                                 "the plural rule " + base::quoted(text) + " " + *fault});
        header_.pluralForms = std::string(text);
        header_.pluralFormsLine = line_;
    }

    void warn(const std::string& text) {
        sink_.report({file_, line_, {}, base::Severity::warning, "header-line",
                      "header line " + text + "; it is ignored"});
    }

    const std::string& file_;
    base::FindingSink& sink_;
    std::size_t line_ = 0;
    SourceHeader header_;
};

}  // namespace

std::vector<TableEntry> SourceHeader::tableEntries() const {
    std::vector<TableEntry> entries;
    // The line numbers go along, so that an entry can be traced to the header line it came from.
    if (codePage) entries.push_back({code_page::kCodePageKey, std::to_string(*codePage), codePageLine});
    if (pluralForms) entries.push_back({plural::kRuleKey, *pluralForms, pluralFormsLine});
    return entries;
}

bool isPluralFormsLine(std::string_view line) {
    if (!line.starts_with(kHeaderPrefix)) return false;
    const auto words = wordsOf(line.substr(kHeaderPrefix.size()));
    return !words.empty() && words[0] == "plural-forms";
}

bool SourceHeader::isNotFormat(std::string_view key) const {
    return std::find(notFormats.begin(), notFormats.end(), key) != notFormats.end();
}

SourceHeader readSourceHeader(std::string_view text, const std::string& file, base::FindingSink& sink) {
    // The cut can fall inside a line: "hshtab: code-page 1250$$KEY=x" still gives the code page
    // 1250.
    text = text.substr(0, std::min(text.find("$$"), text.size()));
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    HeaderReader reader(file, sink);
    std::size_t number = 1;
    // Each line advances the number, header line or not, so findings carry the line's place in the
    // source, counted from 1.
    for (std::size_t at = 0; at < text.size(); ++number) {
        const auto end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        // With CRLF line ends the "\r" would otherwise stick to the last word, since only blanks
        // and tabs separate words.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with(kHeaderPrefix)) reader.line(line, number);
        at = end + 1;
    }
    return reader.take();
}

}  // namespace hshtab::catalog
