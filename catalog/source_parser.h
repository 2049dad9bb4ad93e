// Cuts a text source ("$$KEY=value" entries) into entries in place and tells an observer
// what it stores and what it drops; the one parser of sources, under the table builder
// (builder/table_builder.h), the source checks and every reader of translations.
// source_writer.h writes what it reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "format/key_rule.h"

namespace hshtab::catalog {

// Why an entry, or the rest of the source, is not stored.
enum class Problem {
    badKey,          // the key breaks the key rule (key_rule.h); DroppedEntry::keyFault says how
    missingEquals,   // a "$$" or the end of the source comes before the entry's "="
    valueTooLong,    // more than 65,535 bytes
    cutByNul,        // a NUL byte ends the source; nothing after it is read
    looksLikeUtf16,  // byte-order mark or NULs between the characters; stores next to nothing
};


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
    format::KeyFault keyFault = format::KeyFault::tooShort;  // for Problem::badKey
};

// Words for a message: "key is shorter than 2 bytes", "value longer than 65535 bytes", ...
std::string describe(const DroppedEntry& entry);
// A stable name for findings: "key-too-short", "missing-equals", ...
base::FindingCode codeOf(const DroppedEntry& entry);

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

// True for dropped entries whose key the build still hashes and traces.
bool reachesHashing(const DroppedEntry& entry);

}  // namespace hshtab::catalog
