// Duplicate keys, found once for sources, tables and translations: lookups find the first
// record of a key, so every later one is a finding.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace hshtab::catalog {

// Remembers where each key was first seen (a line, or an offset). The keys must stay valid
// while the finder lives.
class DuplicateKeys {
public:
    // Where `key` was first seen, when it was seen before; otherwise remembers `place`.
    std::optional<std::size_t> firstPlaceOf(std::string_view key, std::size_t place) {
        const auto [first, inserted] = first_.try_emplace(key, place);
        if (inserted) return std::nullopt;
        return first->second;
    }
    std::size_t distinctKeys() const { return first_.size(); }

private:
    std::unordered_map<std::string_view, std::size_t> first_;
};

}  // namespace hshtab::catalog
