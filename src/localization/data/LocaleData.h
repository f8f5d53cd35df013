// One locale's string table: the entries (key, position and length of the text) in insertion order and
// the blob of UTF-8 texts they point into. Texts are decoded on every lookup, never cached. A table read
// from a file opened from memory serves its texts straight from the file's bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "localization/data/StoredIndex.h"

namespace Nuvik::Localization::Data {

using ByteBuffer = std::vector<std::uint8_t>;
// The whole bytes of a loc file opened from memory, shared by the file and the tables read from it.
using SharedBytes = std::shared_ptr<const ByteBuffer>;

// A locale's string table.
class LocaleData {
public:
    static constexpr std::string_view SANITY_CHECK = "sanityCheck";

    // Entries by key, enumerated in insertion order; replacing an entry keeps its place. Every entry is
    // kept in the data block's layout (7-bit encoded key length, key, Offset, Length), the entries back
    // to back in insertion order: viewed in place in bytes their owner keeps alive, or appended to a
    // buffer of the map's own. Enumerating walks them, so nothing is stored per entry but its index slot.
    // The index is one allocation sized from the entry count: an open-addressing table of groups of eight
    // slots, each with a 7-bit tag of its key's hash and where its entry lies, three quarters full at
    // most. A group is searched with a few word or vector operations instead of a branch per slot, a
    // missing key is usually told by its first group alone, and a present key's entry is read from the
    // slot.
    class EntryMap {
    public:
        // One entry's fields, viewed where the entry lies.
        struct View {
            std::string_view key;
            std::int64_t offset;
            std::int32_t length;
        };

        // The entries in insertion order, each read from its bytes as the walk reaches it.
        class Iterator {
        public:
            using value_type = View;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            Iterator(const std::uint8_t* entry, std::size_t left) : _entry(entry), _left(left) {}
            View operator*() const { return Decode(_entry); }
            // Where the entry's bytes start.
            [[nodiscard]] const std::uint8_t* Bytes() const { return _entry; }
            Iterator& operator++() {
                _entry = After(Decode(_entry));
                --_left;
                return *this;
            }
            void operator++(int) { ++*this; }
            friend bool operator==(const Iterator& a, const Iterator& b) { return a._left == b._left; }

        private:
            const std::uint8_t* _entry = nullptr;
            std::size_t _left = 0;
        };

        EntryMap() = default;
        // A copy holds its own copy of every entry, the ones viewed in place included.
        EntryMap(const EntryMap& other);
        EntryMap& operator=(const EntryMap& other);
        EntryMap(EntryMap&& other) noexcept;
        EntryMap& operator=(EntryMap&& other) noexcept;
        ~EntryMap();

        // Room for `count` entries and `keyBytes` bytes of copied keys without growing.
        void Reserve(std::size_t count, std::size_t keyBytes);
        // Adds the entry, or replaces the offset and length of the one with its key; true when added.
        bool Set(std::string_view key, std::int64_t offset, std::int32_t length);
        // Indexes the `count` entries laid out as in a data block at the start of `bytes`, in place: the
        // bytes must stay alive and unchanged as long as the map. For an empty map and the usual block,
        // as the writer makes it: unique keys of well-formed UTF-8 shorter than 128 bytes, texts back to
        // back (each Offset the sum of the lengths before it), and at least a sanity marker's 12 bytes in
        // `bytes` after the entries. Anything else returns false and leaves the map empty, for a reader
        // that checks each field. On success `consumed` receives the bytes the entries take and `lengths`
        // the sum of their lengths.
        bool TryIndexInPlace(std::span<const std::uint8_t> bytes, std::size_t count, std::size_t& consumed,
                             std::uint64_t& lengths);
        // True with where `key`'s text lies when it has an entry.
        bool Find(std::string_view key, std::int64_t& offset, std::int32_t& length) const {
            const std::uint32_t at = Locate(key);
            if (at == NoEntry) return false;
            const View entry = Decode(_base + at);
            offset = entry.offset;
            length = entry.length;
            return true;
        }
        [[nodiscard]] bool Contains(std::string_view key) const { return Locate(key) != NoEntry; }
        [[nodiscard]] std::size_t size() const { return _size; }
        [[nodiscard]] Iterator begin() const { return {_base, _size}; }
        [[nodiscard]] Iterator end() const { return {}; }
        // The largest offset + length ever set, UINT64_MAX once an offset or a length was negative: every
        // entry lies inside a blob at least that long (replaced entries count too, so it may overstate).
        [[nodiscard]] std::uint64_t TextsEnd() const { return _textsEnd; }

    private:
        static constexpr std::uint32_t NoEntry = UINT32_MAX;

        // The fields of an entry laid out as in a data block (its length prefix already checked).
        static View Decode(const std::uint8_t* entry) {
            std::size_t length = *entry++;
            if (length >= 0x80) [[unlikely]] {  // a multi-byte length
                length &= 0x7F;
                for (int shift = 7; entry[-1] >= 0x80; shift += 7)
                    length |= static_cast<std::size_t>(*entry++ & 0x7F) << shift;
            }
            View view{{reinterpret_cast<const char*>(entry), length}, 0, 0};
            std::memcpy(&view.offset, entry + length, sizeof view.offset);
            std::memcpy(&view.length, entry + length + 8, sizeof view.length);
            return view;
        }
        // The byte after an entry: its Offset and Length follow the key.
        static const std::uint8_t* After(const View& entry) {
            return reinterpret_cast<const std::uint8_t*>(entry.key.data()) + entry.key.size() + 12;
        }
        // Appends an entry to the map's own buffer; where it lies.
        std::uint32_t AppendOwned(std::vector<std::uint8_t>& buffer, std::string_view key, std::int64_t offset,
                                  std::int32_t length);
        // Copies the entries viewed in place into the map's own buffer, so that they can be changed.
        void MakeOwned();
        // A new index of `groups` groups holding every entry.
        void Rehash(std::size_t groups);
        // Puts the entry at `at` in the first free slot of `hash`'s probe sequence.
        void Place(std::uint64_t hash, std::uint32_t at);
        // Where `key`'s entry lies, or NoEntry.
        [[nodiscard]] std::uint32_t Probe(std::string_view key, std::uint64_t hash) const;
        // The same for a lookup: keys of up to 16 bytes are hashed and compared as two words.
        [[nodiscard]] std::uint32_t Locate(std::string_view key) const;
        // Eight slots: control byte i (bits 8i to 8i + 7) is 0x80 while slot i is free, else its key's tag.
        // One cache line each, so a lookup reads its control word and entry from the same line.
        struct Group {
            std::uint64_t control;
            std::uint32_t entries[8];  // where each used slot's entry lies, in bytes from the base
        };
        // The group a hash's probe sequence starts at: its high 32 bits scaled to the group count.
        [[nodiscard]] std::size_t FirstGroup(std::uint64_t hash) const {
            return static_cast<std::size_t>(((hash >> 32) * _groupCount) >> 32);
        }
        // How far an in-place walk has gone: the next entry, the sum of the lengths so far, its index, and
        // the bits of the short keys' bytes (OR-ed together).
        struct Walk {
            const std::uint8_t* position;
            std::uint64_t lengths;
            std::size_t index;
            std::uint64_t keyBytes;
        };
        // Indexes entries in place from `from` while they are the usual kind; where it stopped: the first
        // entry that is not, or `count`.
        Walk IndexUsual(Walk from, std::size_t count, std::size_t last);
        // True when every key is well-formed UTF-8; `keyBytes` tells when all of them are ASCII.
        [[nodiscard]] bool KeysWellFormed(std::uint64_t keyBytes) const;
        // Indexes the entry at `p` in place, checking it as the fast walk would; false when it needs the
        // reader that checks every field. Advances `p` and adds its length to `sum`.
        bool IndexInPlace(const std::uint8_t*& p, std::size_t last, std::uint64_t& sum);
        void Clear();

        // The entries' bytes: viewed in place, or _owned's. At least 16 bytes can be read after the length
        // byte of every entry, so keys of up to 16 bytes are read as two words.
        const std::uint8_t* _base = nullptr;
        bool _inPlace = false;
        std::vector<std::uint8_t> _owned;  // copied entries, then OwnedPadding zero bytes
        std::size_t _size = 0;
        std::unique_ptr<Group[]> _groups;
        std::size_t _groupCount = 0;  // 0 without a table; at most three quarters of the slots used
        std::uint64_t _keyBytes = 0;  // bytes of every key added
        std::uint64_t _textsEnd = 0;
    };

    // An empty, growable table (being built).
    LocaleData();
    // A table read from a file, never added to: its texts are `blob`, or `blobSize` bytes of `source` at
    // `blobOffset`. Every entry must lie inside the blob.
    LocaleData(EntryMap entries, std::vector<std::uint8_t> blob);
    LocaleData(EntryMap entries, SharedBytes source, std::size_t blobOffset, std::size_t blobSize);
    // The same over bytes that `owner` keeps alive and unchanged (a shared buffer, a mapped file): the
    // texts are `blob`, which lies in them.
    LocaleData(EntryMap entries, std::shared_ptr<const void> owner, std::span<const std::uint8_t> blob);
    // A table served through the index stored with its file (`file`, kept alive by `owner`): lookups read
    // the index in place and check the entry they land on; the block at `blockOffset` is walked only when
    // the entries are first enumerated (Entries, GetKeys, ...). A damaged entry answers as a missing key.
    LocaleData(const StoredTable& table, std::shared_ptr<const void> owner, std::span<const std::uint8_t> file,
               std::int64_t blockOffset);
    LocaleData(const LocaleData&) = delete;
    LocaleData& operator=(const LocaleData&) = delete;

    // Appends `value`'s UTF-8 to the blob under `key`; a key already present keeps its first value (and
    // false is returned). Well-formed texts are copied straight into the table, nothing else allocated.
    bool Add(std::string_view key, std::string_view value);
    // The text of `key`, or the key itself when it has no entry.
    [[nodiscard]] std::string GetString(std::string_view key) const;
    // True and the text in `out` when `key` has an entry.
    bool TryGetString(std::string_view key, std::string& out) const;
    [[nodiscard]] bool Contains(std::string_view key) const;
    [[nodiscard]] std::vector<std::string> GetKeys() const;
    // Every (key, text), in entry order.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> GetAllStrings() const;
    // One line "<key> : <text>\n" per entry.
    [[nodiscard]] std::string OutputEntries() const;
    // The serialised data block: entry count, entries, blob, sanity marker.
    [[nodiscard]] std::vector<std::uint8_t> GetBytes() const;
    // Releases the table; afterwards it is empty and cannot be added to.
    void Dispose();

    // The entries in order; a table served through a stored index walks its block the first time.
    [[nodiscard]] const EntryMap& Entries() const {
        EnsureWalked();
        return _entries;
    }
    // True while lookups are answered through a stored index (the block not walked).
    [[nodiscard]] bool ServedByStoredIndex() const { return _stored && !_walked; }
    [[nodiscard]] std::size_t BlobSize() const { return _blobSize; }

private:
    [[nodiscard]] const std::uint8_t* Blob() const {
        return _owner ? _viewedBlob : _ownBlob.data();
    }
    [[nodiscard]] std::string_view Text(std::int64_t offset, std::int32_t length) const {
        return {reinterpret_cast<const char*>(Blob()) + offset, static_cast<std::size_t>(length)};
    }
    [[nodiscard]] std::string_view Text(const EntryMap::View& entry) const { return Text(entry.offset, entry.length); }
    void CheckEntriesInsideBlob() const;
    // Where `key`'s text lies, or nothing when it has no (readable) entry.
    [[nodiscard]] std::optional<std::string_view> FindText(std::string_view key) const;
    // Indexes the block's entries as a table read without stored index; a block that does not read, or
    // does not match the index, leaves the table empty (logged).
    void Walk() const;
    void EnsureWalked() const {
        if (_stored && !_walked) Walk();
    }

    // Mutable for a table served through a stored index, whose entries are read on first enumeration.
    mutable EntryMap _entries;
    std::vector<std::uint8_t> _ownBlob;
    std::shared_ptr<const void> _owner;  // keeps the viewed bytes alive; null for a blob of the table's own
    const std::uint8_t* _viewedBlob = nullptr;
    std::size_t _blobSize = 0;
    bool _growable = true;
    bool _disposed = false;
    std::optional<StoredTable> _stored;
    std::span<const std::uint8_t> _file;  // the whole file, for the walk of a stored-index table
    std::int64_t _blockOffset = 0;
    mutable bool _walked = false;
    mutable bool _damageLogged = false;
};

}  // namespace Nuvik::Localization::Data
