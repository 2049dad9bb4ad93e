// Writes PO and POT files as gettext's tools write them with --no-wrap: a string is split
// only after its line breaks, so `msgcat --no-wrap` reads a written file back unchanged.
// po_reader.h reads what it writes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interchange/po_reader.h"

namespace hshtab::interchange {

using HeaderFields = std::vector<std::pair<std::string, std::string>>;  // name, value

class PoWriter {
public:
    // The header entry: `comments` as "# " lines, then an empty msgid and a msgstr of the fields.
    void header(const std::vector<std::string>& comments, const HeaderFields& fields);
    // One message, after a blank line: translator comments, extracted comments, references,
    // flags, then msgctxt (when it has one), msgid and msgstr; all after "#~ " when obsolete.
    // A plural message has msgid_plural and msgstr[N] for each of its forms instead of msgstr.
    void message(const PoMessage& message);

    const std::string& text() const { return text_; }
    std::string take() { return std::move(text_); }

private:
    void keyword(std::string_view prefix, std::string_view name, std::string_view value);
    void quoted(std::string_view value);

    std::string text_;
};

}  // namespace hshtab::interchange
