// Reads a PO or POT file into its header and messages: the tokens of po_lexer.h put together
// by gettext's grammar, in the file's charset converted to UTF-8. po_writer.h writes them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/finding.h"

namespace hshtab::interchange {

// One message of a PO file: its key is the msgctxt, its value the msgstr (the first form of a
// plural), as a source holds them, with what PO adds around them.
struct PoMessage {
    std::string key;
    std::string value;
    std::size_t line = 0;  // of the message's first keyword
    std::string msgid;
    std::vector<std::string> translatorComments;  // "# " lines, without the "# "
    std::vector<std::string> extractedComments;   // "#." lines
    std::vector<std::string> references;          // "#:" items, "strings.txt:12"
    std::vector<std::string> flags;               // "#," items, "fuzzy", "c-format"
    bool hasContext = false;
    bool plural = false;    // has msgid_plural or msgstr[N]
    std::string msgidPlural;         // of a plural message
    std::vector<std::string> forms;  // of a plural message: msgstr[N] by N, absent ones empty
    struct FormKeyword {
        std::size_t index;  // the N of msgstr[N]
        std::size_t line;
    };
    std::vector<FormKeyword> formKeywords;  // each msgstr[N] in the order of the file
    bool obsolete = false;  // written after "#~"
    std::size_t msgidLine = 0;
    std::size_t msgstrLine = 0;

    bool hasFlag(std::string_view flag) const;
    bool isFuzzy() const { return hasFlag("fuzzy"); }
    bool isNotFormat() const { return hasFlag("no-c-format"); }
};

struct PoFile {
    std::optional<PoMessage> header;  // the first message with an empty msgid and no msgctxt
    std::vector<PoMessage> messages;  // every other message, obsolete ones included, in order

    // The value of the header field `name` ("Language"), without surrounding blanks; empty
    // when the header lacks it. Names compare without regard to ASCII case.
    std::string headerField(std::string_view name) const;
};

// The charset its header's Content-Type names ("UTF-8", "BIG5"), or an empty text.
std::string charsetOf(const PoFile& file);

// The messages of `text`, the contents of the file `file`. A fault of syntax (an unterminated
// string, an unknown escape, a msgstr without msgid, ...), text that is not UTF-8, or a header
// charset that cannot be converted is reported to `sink` as an error with its line, and gives
// nothing.
std::optional<PoFile> readPo(std::string_view text, const std::string& file, base::FindingSink& sink);

}  // namespace hshtab::interchange
