// What the source parser (source_parser.h) drops, and each duplicate of a stored key, as
// findings: the diagnostics that `hshtab build` and `hshtab check` print for a source.
#pragma once

#include <cstddef>
#include <string>

#include "catalog/duplicate_keys.h"
#include "base/finding.h"
#include "catalog/source_parser.h"

namespace hshtab::catalog {

// The words of the warning about a later entry of a key first defined at `firstLine`.
std::string describeDuplicate(std::string_view key, std::size_t firstLine);

// Who finds duplicate keys: the findings themselves, or `next`, which keeps an index of the
// keys anyway (the entry model does) and reports them with describeDuplicate().
enum class DuplicateCheck { here, byNext };

// Passes every entry on to `next` (when given) after reporting on it. Every finding is a
// warning: the build goes on without the entry.
class SourceFindings final : public SourceObserver {
public:
    SourceFindings(std::string file, base::FindingSink& sink, SourceObserver* next = nullptr,
                   DuplicateCheck duplicates = DuplicateCheck::here)
        : file_(std::move(file)), sink_(sink), next_(next), checksDuplicates_(duplicates == DuplicateCheck::here) {}

    void stored(const SourceEntry& entry) override;
    void dropped(const DroppedEntry& entry) override;

    std::size_t storedCount() const { return stored_; }
    std::size_t warningCount() const { return warnings_; }

private:
    void warn(std::size_t line, base::FindingCode code, std::string text);

    std::string file_;
    base::FindingSink& sink_;
    SourceObserver* next_;
    bool checksDuplicates_;
    DuplicateKeys duplicates_;
    std::size_t stored_ = 0;
    std::size_t warnings_ = 0;
};

}  // namespace hshtab::catalog
