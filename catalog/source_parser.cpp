// The source parser; see source_parser.h.
#include "catalog/source_parser.h"

#include <algorithm>
#include <cstdint>

#include "format/table_format.h"

namespace hshtab::catalog {

namespace {

constexpr std::string_view kMarker = "$$";
constexpr std::size_t npos = std::string_view::npos;

// Line numbers of positions that never decrease, so the source is counted at most once.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text_(text) {}

    std::size_t lineAt(std::size_t offset) {
        line_ += std::size_t(std::count(text_.begin() + std::ptrdiff_t(counted_),
                                        text_.begin() + std::ptrdiff_t(offset), '\n'));
        counted_ = offset;
        return line_;
    }

private:
    std::string_view text_;
    std::size_t counted_ = 0;
    std::size_t line_ = 1;
};

// A byte-order mark, or NULs in at least half of the odd (or even) places of the first
// bytes and not in the others, as ASCII text stored in UTF-16 has them.
bool looksLikeUtf16(std::string_view file) {
    const auto byte = [&](std::size_t i) { return std::uint8_t(file[i]); };
    if (file.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) ||
                             (byte(0) == 0xFE && byte(1) == 0xFF)))
        return true;
    const std::size_t pairs = std::min<std::size_t>(file.size(), 256) / 2;
    std::size_t evenNuls = 0, oddNuls = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        evenNuls += byte(2 * i) == 0;
        oddNuls += byte(2 * i + 1) == 0;
    }
    return (2 * oddNuls >= pairs && 2 * evenNuls < pairs) ||
           (2 * evenNuls >= pairs && 2 * oddNuls < pairs);
}

class Parser {
public:
    Parser(std::string_view text, SourceObserver& observer, LineNumbers lines)
        : text_(text), observer_(observer), countLines_(lines == LineNumbers::counted),
          lines_(text) {}

    // Parses the entry whose "$$" stands at `marker`; returns where the next one starts.
    std::size_t entry(std::size_t marker) {
        const std::size_t keyStart = marker + kMarker.size();
        format::KeyHasher hasher;
        const std::size_t keyEnd = endOfKey(keyStart, hasher);
        const auto key = text_.substr(keyStart, keyEnd - keyStart);
        if (keyEnd == text_.size() || text_[keyEnd] != '=') {
            drop(Problem::missingEquals, marker, key);
            return keyEnd == text_.size() ? npos : keyEnd;
        }
        const std::size_t valueStart = keyEnd + 1;
        const std::size_t next = text_.find(kMarker, valueStart);
        std::size_t valueEnd = next == npos ? text_.size() : next;
        while (valueEnd > valueStart && (text_[valueEnd - 1] == '\n' || text_[valueEnd - 1] == '\r'))
            --valueEnd;
        classify(marker, key, hasher.bucket(), text_.substr(valueStart, valueEnd - valueStart));
        return next;
    }

    void drop(Problem problem, std::size_t at, std::string_view key, format::KeyFault fault = {}) {
        observer_.dropped({problem, lines_.lineAt(at), key, fault});
    }

private:
    // The first "=" after the key's start, or the "$$" or end of text that comes before it;
    // the key's bytes go through `hasher` on the way.
    std::size_t endOfKey(std::size_t i, format::KeyHasher& hasher) const {
        for (; i < text_.size(); ++i) {
            const char c = text_[i];
            if (c == '=') break;
            if (c == '$' && i + 1 < text_.size() && text_[i + 1] == '$') break;
            hasher.add(c);
        }
        return i;
    }

    void classify(std::size_t marker, std::string_view key, int bucket, std::string_view value) {
        // The scan has hashed the key; only a key that fails these cheap tests is asked
        // about in full (a parsed key holds no NUL, "=" or "$$").
        if (key.size() < format::kMinKeyLength || key.size() > format::kMaxFieldLength || bucket < 0)
            return drop(Problem::badKey, marker, key, *format::keyFault(key));
        if (value.size() > format::kMaxFieldLength) return drop(Problem::valueTooLong, marker, key);
        observer_.stored({key, value, countLines_ ? lines_.lineAt(marker) : 0, bucket});
    }

    std::string_view text_;
    SourceObserver& observer_;
    bool countLines_;
    LineCounter lines_;
};

}  // namespace

void parseSource(std::string_view source, SourceObserver& observer, LineNumbers lines) {
    const std::size_t nul = source.find('\0');
    const bool utf16 = looksLikeUtf16(source);
    if (utf16) observer.dropped({Problem::looksLikeUtf16, 1, {}});
    Parser parser(source.substr(0, nul), observer, lines);
    for (std::size_t marker = source.substr(0, nul).find(kMarker); marker != npos;)
        marker = parser.entry(marker);
    // A UTF-16 source is cut by its first NUL too; its own finding says why.
    if (nul != npos && !utf16) parser.drop(Problem::cutByNul, nul, {});
}

bool reachesHashing(const DroppedEntry& entry) {
    if (entry.problem == Problem::valueTooLong) return true;
    return entry.problem == Problem::badKey && entry.keyFault != format::KeyFault::tooShort;
}

std::string describe(const DroppedEntry& entry) {
    switch (entry.problem) {
    case Problem::badKey: return std::string("key ") + format::describe(entry.keyFault);
    case Problem::missingEquals: return "entry has no \"=\" before the next \"$$\" or the end";
    case Problem::valueTooLong: return "value longer than 65535 bytes";
    case Problem::cutByNul: return "NUL byte ends the source; nothing after it is read";
    case Problem::looksLikeUtf16: return "source looks like UTF-16; sources are 8-bit text";
    }
    return "unknown problem";
}

base::FindingCode codeOf(const DroppedEntry& entry) {
    switch (entry.problem) {
    case Problem::badKey: return format::codeOf(entry.keyFault);
    case Problem::missingEquals: return "missing-equals";
    case Problem::valueTooLong: return "value-too-long";
    case Problem::cutByNul: return "cut-by-nul";
    case Problem::looksLikeUtf16: return "looks-like-utf16";
    }
    return "dropped";
}

}  // namespace hshtab::catalog
