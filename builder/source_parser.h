// Cuts a text source ("$$KEY=value" entries) into entries in place and tells an observer
// what it stores and what it drops; the one parser of sources, used by table_builder.h and
// by the command.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace hshtab::builder {

// Why an entry, or the rest of the source, is not stored.
enum class Problem {
    keyTooShort,     // fewer than 2 bytes between "$$" and "="
    keyHasSpace,     // a space (0x20) in the key
    keyHasHighByte,  // a byte of 0x80 or above in the key
    missingEquals,   // a "$$" or the end of the source comes before the entry's "="
    keyTooLong,      // more than 65,535 bytes
    valueTooLong,    // more than 65,535 bytes
    cutByNul,        // a NUL byte ends the source; nothing after it is read
    looksLikeUtf16,  // byte-order mark or NULs between the characters; stores next to nothing
};

// Words for a message: "key shorter than 2 bytes", ...
const char* describe(Problem problem);

// An entry that goes into the table. Key and value point into the source text.
struct SourceEntry {
    std::string_view key;
    std::string_view value;  // without the CR and LF that stood before the next "$$"
    std::size_t line;        // of the entry's "$$", from 1; 0 when lines are not counted
    int bucket;              // keyHash of the key, 0 to 232
};

// An entry, or the rest of the source, that does not go into the table.
struct DroppedEntry {
    Problem problem;
    std::size_t line;      // of the entry's "$$", of the NUL (cutByNul), 1 (looksLikeUtf16)
    std::string_view key;  // as far as known: up to the "=", the next "$$" or the end;
                           // empty for cutByNul and looksLikeUtf16
};

// Receives the parser's findings in source order. Both calls may throw; the exception
// leaves parseSource unchanged.
class SourceObserver {
public:
    virtual void stored(const SourceEntry& entry) = 0;
    virtual void dropped(const DroppedEntry& entry) = 0;

protected:
    ~SourceObserver() = default;
};

// Whether stored entries carry their line; counting costs a pass over the source, so a
// build that reports nothing skips it. Dropped entries always carry their line.
enum class LineNumbers { counted, notCounted };

// Parses the whole source text. The source ends at its first NUL byte. An entry begins at
// "$$"; its key runs to the first "=" and its value from there to the next "$$" or the end,
// less the CR and LF characters directly before that point. A "$$" before the "=" drops the
// entry, and the next entry starts at that "$$". Text before the first "$$" is ignored.
void parseSource(std::string_view source, SourceObserver& observer,
                 LineNumbers lines = LineNumbers::counted);

// True for the problems of entries whose key the build still hashes and traces.
bool reachesHashing(Problem problem);

// Remembers the first line of each stored key, for warnings about later duplicates, which
// lookups never find. The keys must stay valid while the finder lives.
class DuplicateKeyFinder {
public:
    // The line of the first entry with the key of `entry` when `entry` repeats it.
    std::optional<std::size_t> firstLineOf(const SourceEntry& entry);

private:
    std::unordered_map<std::string_view, std::size_t> firstLines_;
};

}  // namespace hshtab::builder
