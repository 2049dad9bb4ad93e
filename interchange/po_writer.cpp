// The PO writer; see po_writer.h.
#include "interchange/po_writer.h"

namespace hshtab::interchange {

namespace {

// gettext joins a line that ends in a backslash to the next, comment lines too; one more
// space after a final backslash (and its spaces) keeps the line whole. The reader takes
// that space off again (po_reader.cpp).
std::string commentText(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    std::string out(text);
    if (last != std::string_view::npos && text[last] == '\\') out += ' ';
    return out;
}

}  // namespace

void PoWriter::header(const std::vector<std::string>& comments, const HeaderFields& fields) {
    for (const auto& comment : comments) text_ += comment.empty() ? "#\n" : "# " + commentText(comment) + "\n";
    std::string value;
    for (const auto& [name, field] : fields) value += name + ": " + field + "\n";
    keyword({}, "msgid", "");
    keyword({}, "msgstr", value);
}

void PoWriter::message(const PoMessage& message) {
    text_ += '\n';
    for (const auto& comment : message.translatorComments) text_ += comment.empty() ? "#\n" : "# " + commentText(comment) + "\n";
    for (const auto& comment : message.extractedComments) text_ += "#. " + commentText(comment) + "\n";
    if (!message.references.empty()) {
        text_ += "#:";
        for (const auto& reference : message.references) text_ += " " + reference;
        text_ += '\n';
    }
    if (!message.flags.empty()) {
        text_ += "#,";
        for (std::size_t i = 0; i < message.flags.size(); ++i) text_ += (i ? ", " : " ") + message.flags[i];
        text_ += '\n';
    }
    const std::string_view prefix = message.obsolete ? "#~ " : "";
    if (message.hasContext) keyword(prefix, "msgctxt", message.key);
    keyword(prefix, "msgid", message.msgid);
    if (!message.plural) {
        keyword(prefix, "msgstr", message.value);
        return;
    }
    keyword(prefix, "msgid_plural", message.msgidPlural);
    for (std::size_t form = 0; form < message.forms.size(); ++form)
        keyword(prefix, "msgstr[" + std::to_string(form) + "]", message.forms[form]);
}

// gettext starts a string that holds a line break before its end on a line of its own, with
// an empty string first, and ends each line after a "\n".
void PoWriter::keyword(std::string_view prefix, std::string_view name, std::string_view value) {
    text_ += prefix;
    text_ += name;
    text_ += ' ';
    const auto firstBreak = value.find('\n');
    if (firstBreak == std::string_view::npos || firstBreak + 1 == value.size()) {
        quoted(value);
        text_ += '\n';
        return;
    }
    text_ += "\"\"\n";
    for (std::size_t at = 0; at < value.size();) {
        const auto end = std::min(value.find('\n', at), value.size() - 1) + 1;
        text_ += prefix;
        quoted(value.substr(at, end - at));
        text_ += '\n';
        at = end;
    }
}

void PoWriter::quoted(std::string_view value) {
    text_ += '"';
    for (const char c : value) {
        switch (c) {
            case '\n': text_ += "\\n"; break;
            case '\t': text_ += "\\t"; break;
            case '\r': text_ += "\\r"; break;
            case '\a': text_ += "\\a"; break;
            case '\b': text_ += "\\b"; break;
            case '\f': text_ += "\\f"; break;
            case '\v': text_ += "\\v"; break;
            case '"': text_ += "\\\""; break;
            case '\\': text_ += "\\\\"; break;
            default: text_ += c;
        }
    }
    text_ += '"';
}

}  // namespace hshtab::interchange
