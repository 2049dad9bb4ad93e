// Parses settings files in the syntax of a registry export; see settings_file.h.
#include "platform/posix/settings_file.h"

#include <optional>
#include <string>

#include "base/text_decoding.h"

namespace hshtab::platform {

namespace {

// Turns the file into UTF-8 by its byte order mark: FF FE means UTF-16LE, EF BB BF is dropped, and
// bytes without either mark pass through unchanged.
std::string decodeText(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return base::utf16leToUtf8(bytes.subspan(2));
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        bytes = bytes.subspan(3);
    return std::string(bytes.begin(), bytes.end());
}

// Only A to Z change, whatever the locale; bytes of multibyte UTF-8 characters stay as they are.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads one line as `NAME=DATA`; nothing when the line is anything else.
class ValueLine {
public:
    explicit ValueLine(std::string_view line) : rest_(line) {}

    // Consumes the line from the left, each helper taking its part off rest_. The data ends up in
    // the raw form a registry value has, so readers need not know which syntax it came from.
    std::optional<SettingsValue> parse() {
        SettingsValue value;
        skipBlanks();
        if (!consume('@')) {
            auto name = quoted();
            if (!name) return std::nullopt;
            value.name = std::move(*name);  // "" names the default value, as in the registry
        }
        skipBlanks();
        if (!consume('=')) return std::nullopt;
        skipBlanks();
        if (auto text = quoted()) {
            value.bytes.assign(text->begin(), text->end());
            // The terminating NUL counts as part of the value: "de" is stored as the three bytes
            // 64 65 00.
            value.bytes.push_back(0);
        } else if (auto number = dword()) {
            // Least significant byte first on every host: dword:00000409, which is 1033, becomes
            // 09 04 00 00.
            for (int i = 0; i < 4; ++i) value.bytes.push_back(std::uint8_t(*number >> (8 * i)));
        } else {
            return std::nullopt;
        }
        skipBlanks();
        // Anything but blanks after the data rejects the line, a trailing remark included.
        if (!rest_.empty()) return std::nullopt;
        return value;
    }

private:
    void skipBlanks() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t'))
            rest_.remove_prefix(1);
    }

    bool consume(char c) {
        if (rest_.empty() || rest_.front() != c) return false;
        rest_.remove_prefix(1);
        return true;
    }

    // `"..."` with the escapes `\\` and `\"`; any other backslash spoils the line.
    std::optional<std::string> quoted() {
        if (!consume('"')) return std::nullopt;
        std::string text;
        while (!rest_.empty()) {
            const char c = rest_.front();
            rest_.remove_prefix(1);
            if (c == '"') return text;
            if (c == '\\') {
                if (rest_.empty() || (rest_.front() != '\\' && rest_.front() != '"'))
                    return std::nullopt;
                text += rest_.front();
                rest_.remove_prefix(1);
            } else {
                text += c;
            }
        }
        return std::nullopt;  // no closing quote
    }

    std::optional<std::uint32_t> dword() {
        constexpr std::string_view kPrefix = "dword:";
        // substr clamps to what is left, so a shorter rest fails on length and remove_prefix below
        // never runs past the end.
        if (!equalIgnoringAsciiCase(rest_.substr(0, kPrefix.size()), kPrefix)) return std::nullopt;
        rest_.remove_prefix(kPrefix.size());
        std::uint32_t number = 0;
        std::size_t digits = 0;
        while (!rest_.empty() && hexDigit(rest_.front()) >= 0) {
            // Eight digits fill the 32 bits, so a ninth is refused before the shift could lose
            // any; leading zeros count too.
            if (++digits > 8) return std::nullopt;
            number = number << 4 | std::uint32_t(hexDigit(rest_.front()));
            rest_.remove_prefix(1);
        }
        if (digits == 0) return std::nullopt;
        return number;
    }

    std::string_view rest_;
};

}  // namespace

std::vector<SettingsValue> parseSettingsFile(std::span<const std::uint8_t> bytes) {
    const std::string text = decodeText(bytes);
    std::vector<SettingsValue> values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its line feed.
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines and [section] headings do not parse and are skipped. Sections are not
        // tracked, so the values of all of them share one list, in file order with duplicates
        // kept.
        if (auto value = ValueLine(line).parse()) values.push_back(std::move(*value));
        start = end + 1;
    }
    return values;
}

const SettingsValue* findSettingsValue(const std::vector<SettingsValue>& values,
                                       std::string_view name) {
    // Searching from the back lets the last of several equal names win. The pointer returned
    // refers into the vector and lasts only while that is left unchanged.
    for (auto it = values.rbegin(); it != values.rend(); ++it)
        if (equalIgnoringAsciiCase(it->name, name)) return &*it;
    return nullptr;
}

}  // namespace hshtab::platform
