// What `hshtab build` and `hshtab check` tell about a source: each entry that is not
// stored and why, and each duplicate key with the line of its first definition.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "builder/source_parser.h"
#include "format/table_format.h"

namespace hshtab::tool {

// Receives the parser's findings and prints them as SOURCE:LINE: warning: ... lines. It
// also adds up what each bucket will hold, so that a check can tell a build that would fail.
class SourceReport : public builder::SourceObserver {
public:
    explicit SourceReport(std::string sourceName) : sourceName_(std::move(sourceName)) {}

    void stored(const builder::SourceEntry& entry) override;
    void dropped(const builder::DroppedEntry& entry) override;

    std::size_t storedCount() const { return stored_; }
    std::size_t warningCount() const { return warnings_; }
    // Whether an entry took its bucket past what a bucket buffer holds, which makes the
    // build fail; reportOverflow names it as an error, followed by `consequence`.
    bool overflows() const { return overflow_.line != 0; }
    void reportOverflow(const std::string& consequence) const;

private:
    void warn(std::size_t line, const std::string& message);

    std::string sourceName_;
    builder::DuplicateKeyFinder duplicates_;
    std::size_t stored_ = 0;
    std::size_t warnings_ = 0;
    std::array<std::size_t, format::kBucketCount> bucketBytes_{};
    struct Overflow {
        std::size_t line = 0;  // 0 while no bucket overflows
        int bucket = 0;
        std::string key;
    } overflow_;
};

}  // namespace hshtab::tool
