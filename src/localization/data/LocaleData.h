// One locale's string table: the entries (key, position and length of the text) in insertion order and
// the blob of UTF-8 texts they point into. Texts are decoded on every lookup, never cached. A table read
// from a file opened from memory serves its texts straight from the file's bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Nuvik::Localization::Data {

using ByteBuffer = std::vector<std::uint8_t>;
// The whole bytes of a loc file opened from memory, shared by the file and the tables read from it.
using SharedBytes = std::shared_ptr<const ByteBuffer>;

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

    // Entries by key, enumerated in insertion order; replacing an entry keeps its place. Keys are either
    // viewed in place (a table read from bytes its owner keeps alive) or copied into blocks that never
    // move. The index is an open-addressing table of groups of eight slots, each with a 7-bit tag of
    // its key's hash: a group is searched with a few word operations, so placing a new key takes no
    // branch on what the slots hold, and a missing key is usually told by its first group alone.
    class EntryMap {
    public:
        EntryMap() = default;
        // A copy holds its own copy of every key, the ones viewed in place included.
        EntryMap(const EntryMap& other);
        EntryMap& operator=(const EntryMap& other);
        EntryMap(EntryMap&& other) noexcept = default;
        EntryMap& operator=(EntryMap&& other) noexcept = default;

        // Room for `count` entries and `keyBytes` bytes of copied keys without growing.
        void Reserve(std::size_t count, std::size_t keyBytes);
        // Adds the entry, or replaces the offset and length of the one with its key; true when added.
        bool Set(std::string_view key, std::int64_t offset, std::int32_t length) {
            return Insert(key, offset, length, true);
        }
        // The same without copying the key: its bytes must stay alive and unchanged as long as the map.
        bool SetInPlace(std::string_view key, std::int64_t offset, std::int32_t length) {
            return Insert(key, offset, length, false);
        }
        // The index of `key`'s entry, or -1.
        [[nodiscard]] std::ptrdiff_t IndexOf(std::string_view key) const;
        [[nodiscard]] std::size_t size() const { return _records.size(); }
        [[nodiscard]] std::string_view KeyAt(std::size_t i) const { return {_records[i].key, _records[i].keyLength}; }
        [[nodiscard]] std::int64_t OffsetAt(std::size_t i) const { return _records[i].offset; }
        [[nodiscard]] std::int32_t LengthAt(std::size_t i) const { return _records[i].length; }
        [[nodiscard]] LocaleEntry EntryAt(std::size_t i) const {
            return {std::string(KeyAt(i)), OffsetAt(i), LengthAt(i)};
        }
        // The largest offset + length ever set, UINT64_MAX once an offset or a length was negative: every
        // entry lies inside a blob at least that long (replaced entries count too, so it may overstate).
        [[nodiscard]] std::uint64_t TextsEnd() const { return _textsEnd; }

    private:
        struct Record {
            const char* key;
            std::uint32_t keyLength;
            std::int32_t length;  // bytes of UTF-8
            std::int64_t offset;  // bytes from the start of the blob
        };
        // Eight slots: control byte i (bits 8i to 8i + 7) is 0x80 while slot i is free, else its key's tag.
        struct Group {
            std::uint64_t control;
            std::uint32_t records[8];  // record index of each used slot
        };
        // Copied keys, back to back in blocks that are never reallocated (records point into them).
        struct KeyBlock {
            std::unique_ptr<char[]> bytes;
            std::size_t used;
            std::size_t capacity;
        };
        bool Insert(std::string_view key, std::int64_t offset, std::int32_t length, bool copyKey);
        // Puts record `index` in the first free slot of its key's probe sequence.
        void Place(std::uint64_t hash, std::uint32_t index);
        const char* CopyKey(std::string_view key);
        void AddKeyBlock(std::size_t capacity);
        void Rehash(std::size_t groups);

        std::vector<Record> _records;
        std::vector<Group> _groups;  // a power of two of them, at most half the slots used
        std::vector<KeyBlock> _keyBlocks;
        std::uint64_t _keyBytes = 0;  // bytes of every key added, copied or not
        std::uint64_t _textsEnd = 0;
    };

    // An empty, growable table (being built).
    LocaleData();
    // A table read from a file, never added to: its texts are `blob`, or `blobSize` bytes of `source` at
    // `blobOffset`. Every entry must lie inside the blob.
    LocaleData(EntryMap entries, std::vector<std::uint8_t> blob);
    LocaleData(EntryMap entries, SharedBytes source, std::size_t blobOffset, std::size_t blobSize);
    LocaleData(const LocaleData&) = delete;
    LocaleData& operator=(const LocaleData&) = delete;

    // Appends `value`'s UTF-8 to the blob under `key`; a key already present keeps its first value.
    void Add(std::string_view key, std::string_view value);
    // The text of `key`, or the key itself when it has no entry.
    [[nodiscard]] std::string GetString(std::string_view key) const;
    // True and the text in `out` when `key` has an entry.
    bool TryGetString(std::string_view key, std::string& out) const;
    [[nodiscard]] bool Contains(std::string_view key) const { return _entries.IndexOf(key) >= 0; }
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
    [[nodiscard]] std::size_t BlobSize() const { return _blobSize; }

private:
    [[nodiscard]] const std::uint8_t* Blob() const {
        return _source ? _source->data() + _blobOffset : _ownBlob.data();
    }
    [[nodiscard]] std::string_view TextAt(std::size_t i) const {
        return {reinterpret_cast<const char*>(Blob()) + _entries.OffsetAt(i), static_cast<std::size_t>(_entries.LengthAt(i))};
    }
    void CheckEntriesInsideBlob() const;

    EntryMap _entries;
    std::vector<std::uint8_t> _ownBlob;
    SharedBytes _source;
    std::size_t _blobOffset = 0;
    std::size_t _blobSize = 0;
    bool _growable = true;
    bool _disposed = false;
};

}  // namespace Nuvik::Localization::Data
