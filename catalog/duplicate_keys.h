// Duplicate keys, found once for sources, tables and translations: lookups find the first
// record of a key, so every later one is a finding.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "catalog/key_index.h"

namespace hshtab::catalog {

// Remembers where each key was first seen (a line, or an offset). The keys must stay valid
// while the finder lives.
class DuplicateKeys {
public:
    // Where `key` was first seen, when it was seen before; otherwise remembers `place`.
    std::optional<std::size_t> firstPlaceOf(std::string_view key, std::size_t place) {
        const auto keyAt = [this](std::size_t i) { return firsts_[i].key; };
        const std::size_t first = index_.insert(key, firsts_.size(), keyAt);
        if (first != firsts_.size()) return firsts_[first].place;
        firsts_.push_back({key, place});
        return std::nullopt;
    }
    std::size_t distinctKeys() const { return firsts_.size(); }

private:
    struct First {
        std::string_view key;
        std::size_t place;
    };
    std::vector<First> firsts_;
    KeyIndex index_;
};

}  // namespace hshtab::catalog
