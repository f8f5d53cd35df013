// A hash map that enumerates its entries in insertion order. Replacing a value keeps the entry's place;
// erasing leaves a hole that enumeration skips (compacted once holes outnumber entries), so every
// operation is amortised constant time. String keys can be looked up by std::string_view.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Nuvik::Localization::Utils {

// Hash and equality that let std::string keys be found by std::string_view.
struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

template <typename K>
struct OrderedMapTraits {
    using Hash = std::hash<K>;
    using Equal = std::equal_to<K>;
};

template <>
struct OrderedMapTraits<std::string> {
    using Hash = TransparentStringHash;
    using Equal = std::equal_to<>;
};

template <typename K, typename V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    [[nodiscard]] std::size_t size() const { return _index.size(); }
    [[nodiscard]] bool empty() const { return _index.empty(); }

    template <typename Key>
    [[nodiscard]] V* Find(const Key& key) {
        const auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_slots[it->second]->second;
    }
    template <typename Key>
    [[nodiscard]] const V* Find(const Key& key) const {
        const auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_slots[it->second]->second;
    }
    template <typename Key>
    [[nodiscard]] bool Contains(const Key& key) const {
        return _index.find(key) != _index.end();
    }

    // Inserts at the end, or replaces the value in place; returns the stored value.
    V& InsertOrAssign(K key, V value) {
        const auto it = _index.find(key);
        if (it != _index.end()) {
            _slots[it->second]->second = std::move(value);
            return _slots[it->second]->second;
        }
        _index.emplace(key, _slots.size());
        _slots.emplace_back(std::in_place, std::move(key), std::move(value));
        return _slots.back()->second;
    }

    // Inserts at the end; false (nothing changed) when the key is present.
    bool TryAdd(K key, V value) {
        if (_index.find(key) != _index.end()) return false;
        InsertOrAssign(std::move(key), std::move(value));
        return true;
    }

    // The value under `key`, default-made at the end when missing.
    V& GetOrAdd(const K& key) {
        if (V* found = Find(key)) return *found;
        return InsertOrAssign(key, V{});
    }

    template <typename Key>
    bool Erase(const Key& key) {
        const auto it = _index.find(key);
        if (it == _index.end()) return false;
        _slots[it->second].reset();
        _index.erase(it);
        if (_slots.size() > 16 && _slots.size() > 2 * _index.size()) Compact();
        return true;
    }

    void Clear() {
        _slots.clear();
        _index.clear();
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
    void Compact() {
        std::vector<std::optional<Entry>> kept;
        kept.reserve(_index.size());
        for (auto& slot : _slots)
            if (slot) kept.push_back(std::move(slot));
        _slots = std::move(kept);
        for (std::size_t i = 0; i < _slots.size(); ++i) _index.find(_slots[i]->first)->second = i;
    }

    std::vector<std::optional<Entry>> _slots;
    std::unordered_map<K, std::size_t, typename OrderedMapTraits<K>::Hash, typename OrderedMapTraits<K>::Equal>
        _index;
};

}  // namespace Nuvik::Localization::Utils
