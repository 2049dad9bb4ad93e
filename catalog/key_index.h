// An index from keys to the first of a sequence of items that holds each, for the entry model
// (catalog.h) and the finder of duplicates (duplicate_keys.h): open addressing over item
// numbers, with no key held twice and no allocation per key.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/prefetch.h"

namespace hshtab::catalog {

// The items live with the caller, which names the key of item i through `keyAt(i)` in every
// call. Items are numbered from 0 and fewer than 2^32.
class KeyIndex {
public:
    static constexpr std::size_t kNone = SIZE_MAX;

    // The number of the first item added under `key`, or kNone.
    template <typename KeyAt>
    std::size_t find(std::string_view key, const KeyAt& keyAt) const {
        if (slots_.empty()) return kNone;
        const std::uint64_t slot = slots_[slotOf(key, hashOf(key), keyAt)];
        return slot == 0 ? kNone : itemOf(slot);
    }

    // Adds `item` under `key` unless an item was added under it before; returns the number of
    // the first item under `key` (`item` itself when it is the first).
    template <typename KeyAt>
    std::size_t insert(std::string_view key, std::size_t item, const KeyAt& keyAt) {
        if ((keys_ + 1) * 2 > slots_.size()) grow(keyAt);
        const std::size_t hash = hashOf(key);
        std::uint64_t& slot = slots_[slotOf(key, hash, keyAt)];
        if (slot != 0) return itemOf(slot);
        slot = tagOf(hash) | std::uint64_t(item + 1);
        ++keys_;
        return item;
    }

    // Room for `count` keys without growing.
    template <typename KeyAt>
    void reserve(std::size_t count, const KeyAt& keyAt) {
        while (slots_.size() < count * 2) grow(keyAt);
    }

    std::size_t keys() const { return keys_; }

    // Starts loading the slot where a lookup or insert of `key` begins, so that a caller who
    // knows its next keys ahead of time does not wait for memory at each of them.
    void prefetch(std::string_view key) const {
        if (!slots_.empty()) HSHTAB_PREFETCH(&slots_[hashOf(key) & (slots_.size() - 1)]);
    }

private:
    // Each slot is 0 (empty) or the item number + 1 in the low 32 bits and 32 bits of the key's
    // hash above them, so that a probe reads an item's key only where the hashes agree. The
    // table is kept at most half full.
    static constexpr std::uint64_t kItemBits = 0xFFFFFFFFu;

    static std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }
    // Bits above those that pick the first slot of any table below 2^39 slots.
    static std::uint64_t tagOf(std::size_t hash) { return std::uint64_t(std::uint32_t(hash >> 7)) << 32; }
    static std::size_t itemOf(std::uint64_t slot) { return std::size_t(slot & kItemBits) - 1; }

    // The slot holding `key`, or the empty slot where it goes.
    template <typename KeyAt>
    std::size_t slotOf(std::string_view key, std::size_t hash, const KeyAt& keyAt) const {
        const std::size_t mask = slots_.size() - 1;
        const std::uint64_t tag = tagOf(hash);
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const std::uint64_t slot = slots_[at];
            if (slot == 0 || ((slot & ~kItemBits) == tag && std::string_view(keyAt(itemOf(slot))) == key)) return at;
        }
    }

    template <typename KeyAt>
    void grow(const KeyAt& keyAt) {
        std::vector<std::uint64_t> old(std::max<std::size_t>(16, slots_.size() * 2), 0);
        old.swap(slots_);
        for (const std::uint64_t slot : old) {
            if (slot == 0) continue;
            const std::string_view key = keyAt(itemOf(slot));
            slots_[slotOf(key, hashOf(key), keyAt)] = slot;
        }
    }

    std::vector<std::uint64_t> slots_;
    std::size_t keys_ = 0;
};

}  // namespace hshtab::catalog
