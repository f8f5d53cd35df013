// A hash map that enumerates its entries in insertion order. Replacing a value keeps the entry's place;
// erasing leaves a hole that enumeration skips (compacted once holes outnumber entries). The index is
// an open-addressing table (linear probing, backward-shift deletion) over 32-bit hashes, so a lookup
// is one hash and, usually, one probe. String keys can be looked up by std::string_view.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localization/utils/FastHash.h"
#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization::Utils {

template <typename K>
struct OrderedMapHash {
    std::uint32_t operator()(const K& key) const { return static_cast<std::uint32_t>(std::hash<K>{}(key)); }
};

template <>
struct OrderedMapHash<std::string> {
    std::uint32_t operator()(std::string_view key) const { return FastHash(key); }
};

template <typename K, typename V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    [[nodiscard]] std::size_t size() const { return _count; }
    [[nodiscard]] bool empty() const { return _count == 0; }

    template <typename Key>
    [[nodiscard]] V* Find(const Key& key) {
        const std::size_t position = Position(key);
        return position == NotFound ? nullptr : &_slots[SlotOf(position)]->second;
    }
    template <typename Key>
    [[nodiscard]] const V* Find(const Key& key) const {
        const std::size_t position = Position(key);
        return position == NotFound ? nullptr : &_slots[SlotOf(position)]->second;
    }
    template <typename Key>
    [[nodiscard]] bool Contains(const Key& key) const {
        return Position(key) != NotFound;
    }

    // Inserts at the end, or replaces the value in place; returns the stored value.
    NUVIK_STARTUP_PATH V& InsertOrAssign(K key, V value) {
        if (V* found = Find(key)) {
            *found = std::move(value);
            return *found;
        }
        return Append(std::move(key), std::move(value));
    }

    // Inserts at the end; false (nothing changed) when the key is present.
    bool TryAdd(K key, V value) {
        if (Contains(key)) return false;
        Append(std::move(key), std::move(value));
        return true;
    }

    // The value under `key`, default-made at the end when missing.
    V& GetOrAdd(const K& key) {
        if (V* found = Find(key)) return *found;
        return Append(key, V{});
    }

    template <typename Key>
    bool Erase(const Key& key) {
        std::size_t hole = Position(key);
        if (hole == NotFound) return false;
        _slots[SlotOf(hole)].reset();
        --_count;
        // Backward-shift deletion: pull later entries of the probe run into the hole.
        const std::size_t mask = _table.size() - 1;
        for (std::size_t next = (hole + 1) & mask; _table[next] != 0; next = (next + 1) & mask) {
            const std::size_t home = static_cast<std::uint32_t>(_table[next] >> 32) & mask;
            if (((next - home) & mask) >= ((next - hole) & mask)) {
                _table[hole] = _table[next];
                hole = next;
            }
        }
        _table[hole] = 0;
        if (_slots.size() > 16 && _slots.size() > 2 * _count) Compact();
        return true;
    }

    // Room for `count` entries in all, without regrowing the entries or the index on the way.
    NUVIK_STARTUP_PATH void Reserve(std::size_t count) {
        if (count == 0) return;
        _slots.reserve(count);
        const std::size_t tableSize = std::max(MinTable, std::bit_ceil(count * 2));
        if (tableSize > _table.size()) Rebuild(tableSize);
    }

    void Clear() {
        _slots.clear();
        _table.clear();
        _count = 0;
    }

    // Calls f(key, value) for every entry in insertion order.
    template <typename F>
    void ForEach(F&& f) const {
        for (const auto& slot : _slots)
            if (slot) f(slot->first, slot->second);
    }
    template <typename F>
    void ForEach(F&& f) {
        for (auto& slot : _slots)
            if (slot) f(slot->first, slot->second);
    }

    [[nodiscard]] std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(size());
        ForEach([&](const K& key, const V&) { keys.push_back(key); });
        return keys;
    }

private:
    static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);
    static constexpr std::size_t MinTable = 16;  // slots of the smallest index table

    [[nodiscard]] std::size_t SlotOf(std::size_t position) const {
        return static_cast<std::uint32_t>(_table[position]) - 1;
    }

    template <typename Key>
    NUVIK_STARTUP_PATH [[nodiscard]] std::size_t Position(const Key& key) const {
        if (_table.empty()) return NotFound;
        const std::uint32_t hash = OrderedMapHash<K>{}(key);
        const std::size_t mask = _table.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t cell = _table[i];
            if (cell == 0) return NotFound;
            if (static_cast<std::uint32_t>(cell >> 32) == hash && _slots[static_cast<std::uint32_t>(cell) - 1]->first == key)
                return i;
        }
    }

    NUVIK_STARTUP_PATH V& Append(K key, V value) {
        if ((_count + 1) * 2 > _table.size()) Rebuild(std::max(MinTable, std::bit_ceil((_count + 1) * 2)));
        const std::uint32_t hash = OrderedMapHash<K>{}(key);
        _slots.emplace_back(std::in_place, std::move(key), std::move(value));
        Place(hash, _slots.size() - 1);
        ++_count;
        return _slots.back()->second;
    }

    NUVIK_STARTUP_PATH void Place(std::uint32_t hash, std::size_t slot) {
        const std::size_t mask = _table.size() - 1;
        std::size_t i = hash & mask;
        while (_table[i] != 0) i = (i + 1) & mask;
        _table[i] = (static_cast<std::uint64_t>(hash) << 32) | (slot + 1);
    }

    NUVIK_STARTUP_PATH void Rebuild(std::size_t tableSize) {
        _table.assign(tableSize, 0);
        for (std::size_t s = 0; s < _slots.size(); ++s)
            if (_slots[s]) Place(OrderedMapHash<K>{}(_slots[s]->first), s);
    }

    void Compact() {
        std::vector<std::optional<Entry>> kept;
        kept.reserve(_count);
        for (auto& slot : _slots)
            if (slot) kept.push_back(std::move(slot));
        _slots = std::move(kept);
        Rebuild(_table.size());
    }

    std::vector<std::optional<Entry>> _slots;
    std::vector<std::uint64_t> _table;  // (hash << 32) | (slot index + 1); 0 = free; at most half full
    std::size_t _count = 0;
};

}  // namespace Nuvik::Localization::Utils
