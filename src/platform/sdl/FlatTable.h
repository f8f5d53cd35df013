// FlatTable: a hash table of small, trivially copyable keys and values kept in one array (open
// addressing, linear probing), for look-ups made many times a frame. A std::unordered_map look-up
// divides by a prime and follows a pointer to a node somewhere in the heap, which a frame's drawing has
// pushed out of the caches; here a look-up is a mask and, mostly, one cache line. The array is made
// with room for the expected count and only grows past three quarters full, so a frame adds nothing
// to the heap once the table has reached its size; erasing shifts the following entries back (no
// tombstones), so look-ups stay short however many entries come and go.
//
//   FlatTable<Key, Value, KeyHash> table(1024);
//   auto [value, added] = table.TryEmplace(key, Value{});
//   if (Value* found = table.Find(key)) ...
//   table.EraseIf([](const Key&, Value& value) { return value.unused; });
// Depends on the standard library only.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Platform::Sdl {

template <class Key, class Value, class Hash>
class FlatTable {
public:
    explicit FlatTable(std::size_t expected = 16) { Reset(SlotsFor(expected)); }

    // The value stored for key, or value stored for it now; second is true when it was added. The
    // pointer is valid until the next TryEmplace or EraseIf.
    std::pair<Value*, bool> TryEmplace(const Key& key, const Value& value) {
        return TryEmplace(key, value, Hash{}(key));
    }
    // The same with the key's hash (Hash{}(key)) already known: a caller that needs it anyway (to
    // look the key up elsewhere too) hashes the key once.
    std::pair<Value*, bool> TryEmplace(const Key& key, const Value& value, std::size_t hash) {
        if ((_size + 1) * 4 > _slots.size() * 3) Grow();
        std::size_t at = hash & _mask;
        for (;; at = (at + 1) & _mask) {
            Slot& slot = _slots[at];
            if (!slot.used) {
                slot = Slot{key, value, true};
                ++_size;
                return {&slot.value, true};
            }
            if (slot.key == key) return {&slot.value, false};
        }
    }

    // The value stored for key (hash: Hash{}(key)), or nullptr; valid until the next TryEmplace or EraseIf.
    Value* Find(const Key& key, std::size_t hash) {
        for (std::size_t at = hash & _mask;; at = (at + 1) & _mask) {
            Slot& slot = _slots[at];
            if (!slot.used) return nullptr;
            if (slot.key == key) return &slot.value;
        }
    }
    Value* Find(const Key& key) { return Find(key, Hash{}(key)); }

    // Erases the entries erase(key, value) answers true for (it may act on the value first, and is
    // asked once per entry that goes).
    template <class Predicate>
    void EraseIf(Predicate erase) {
        for (std::size_t at = 0; at < _slots.size();) {
            Slot& slot = _slots[at];
            if (slot.used && erase(static_cast<const Key&>(slot.key), slot.value)) {
                EraseAt(at);  // a later entry may have moved into this slot: look at it again
            } else {
                ++at;
            }
        }
    }

    template <class Visit>
    void ForEach(Visit visit) {
        for (Slot& slot : _slots) {
            if (slot.used) visit(static_cast<const Key&>(slot.key), slot.value);
        }
    }

    void Clear() {
        for (Slot& slot : _slots) slot.used = false;
        _size = 0;
    }

    [[nodiscard]] std::size_t Size() const { return _size; }

private:
    struct Slot {
        Key key{};
        Value value{};
        bool used = false;
    };

    static std::size_t SlotsFor(std::size_t expected) {
        std::size_t slots = 16;
        while (slots * 3 < expected * 4) slots *= 2;
        return slots;
    }

    void Reset(std::size_t slots) {
        _slots.assign(slots, Slot{});
        _mask = slots - 1;
        _size = 0;
    }

    void Grow() {
        std::vector<Slot> old = std::move(_slots);
        Reset(old.size() * 2);
        for (const Slot& slot : old) {
            if (slot.used) (void)TryEmplace(slot.key, slot.value);
        }
    }

    // Empties a slot and moves back each following entry of its run that may stand there (one whose
    // home slot does not lie after the emptied slot, up to it), so every entry stays reachable from
    // its home slot without a gap.
    void EraseAt(std::size_t hole) {
        for (std::size_t next = (hole + 1) & _mask; _slots[next].used; next = (next + 1) & _mask) {
            const std::size_t home = Hash{}(_slots[next].key) & _mask;
            const bool staysPut = hole <= next ? hole < home && home <= next : hole < home || home <= next;
            if (staysPut) continue;
            _slots[hole] = _slots[next];
            hole = next;
        }
        _slots[hole].used = false;
        --_size;
    }

    std::vector<Slot> _slots;
    std::size_t _mask = 0;
    std::size_t _size = 0;
};

}  // namespace Platform::Sdl
