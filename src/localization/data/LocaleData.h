// One locale's string table: the entries (key, position and length of the text) in insertion order and
// the blob of UTF-8 texts they point into. Texts are decoded on every lookup, never cached.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Nuvik::Localization::Data {

// A locale's string table.
class LocaleData {
public:
    static constexpr std::string_view SANITY_CHECK = "sanityCheck";

    // Where one text lies in the blob.
    struct LocaleEntry {
        std::string Key;
        std::int64_t Offset = 0;  // bytes from the start of the blob
        std::int32_t Length = 0;  // bytes of UTF-8
    };

    // Entries by key, enumerated in insertion order; replacing an entry keeps its place.
    class EntryMap {
    public:
        EntryMap() = default;
        // Room for `count` entries without rehashing.
        void Reserve(std::size_t count);
        // Adds the entry, or replaces the one with its key; true when added.
        bool Set(LocaleEntry entry);
        [[nodiscard]] const LocaleEntry* Find(std::string_view key) const;
        [[nodiscard]] const std::vector<LocaleEntry>& Entries() const { return _entries; }
        [[nodiscard]] std::size_t size() const { return _entries.size(); }

    private:
        // Slot of `key` in the open-addressing table: its entry's, or the free one where it belongs.
        [[nodiscard]] std::size_t SlotOf(std::string_view key, std::uint32_t hash) const;
        void Rehash(std::size_t capacity);

        std::vector<LocaleEntry> _entries;
        struct Slot {
            std::uint32_t hash = 0;
            std::uint32_t index = 0;  // entry index + 1; 0 = free
        };
        std::vector<Slot> _slots;  // power-of-two size, at most half full
    };

    // An empty, growable table (being built).
    LocaleData();
    // A table read from a file: serves texts from `blob`, which is never added to. Every entry must lie
    // inside the blob.
    LocaleData(EntryMap entries, std::vector<std::uint8_t> blob);
    LocaleData(const LocaleData&) = delete;
    LocaleData& operator=(const LocaleData&) = delete;

    // Appends `value`'s UTF-8 to the blob under `key`; a key already present keeps its first value.
    void Add(std::string_view key, std::string_view value);
    // The text of `key`, or the key itself when it has no entry.
    [[nodiscard]] std::string GetString(std::string_view key) const;
    // True and the text in `out` when `key` has an entry.
    bool TryGetString(std::string_view key, std::string& out) const;
    [[nodiscard]] bool Contains(std::string_view key) const { return _entries.Find(key) != nullptr; }
    [[nodiscard]] std::vector<std::string> GetKeys() const;
    // Every (key, text), in entry order.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> GetAllStrings() const;
    // One line "<key> : <text>\n" per entry.
    [[nodiscard]] std::string OutputEntries() const;
    // The serialised data block: entry count, entries, blob, sanity marker.
    [[nodiscard]] std::vector<std::uint8_t> GetBytes() const;
    // Releases the table; afterwards it is empty and cannot be added to.
    void Dispose();

    [[nodiscard]] const EntryMap& Entries() const { return _entries; }
    [[nodiscard]] std::size_t BlobSize() const { return _blob.size(); }

private:
    EntryMap _entries;
    std::vector<std::uint8_t> _blob;
    bool _growable = true;
    bool _disposed = false;
};

}  // namespace Nuvik::Localization::Data
