// The key index a loc file can carry, so that a locale is served without walking its entries when it
// becomes current. Its header and records lie between the directory and the first block, each table's
// slots right after its own block; readers that do not know it locate blocks by the directory's offsets
// and never read these bytes. Files without it are read by the walk as always. The byte layout is in
// docs/localization.md ("Stored index").
//
// The index holds one table per locale block: where the block's blob lies, its entry count, and an
// open-addressing table of (key hash, where the entry lies in the block) read in place in the file's
// bytes. A checksum covers the header, the directory and the index's own records, and each table has
// its own checksum, so a damaged or stale index is told by a few hundred bytes and the one table used.
// A load reads the file's first bytes, the block's start, and its blob's end with the slots after it.
// A lookup checks the entry it lands on (the key's bytes, its text inside the blob), so a damaged entry
// table never gives a wrong text: it answers as a missing key does.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Nuvik::Localization::Data {

// One locale block's table, viewed in the file's bytes (which its owner keeps alive).
class StoredTable {
public:
    enum class Lookup { Found, Missing, Damaged };

    // Where `key`'s text lies in the blob when Found. Damaged: the entry the table points at for the key's
    // hash is not a readable entry, or its text lies outside the blob.
    [[nodiscard]] Lookup Find(std::string_view key, std::uint64_t& offset, std::uint32_t& length) const;

    [[nodiscard]] std::span<const std::uint8_t> Blob() const { return _blob; }
    [[nodiscard]] std::int32_t EntryCount() const { return _entryCount; }

private:
    friend class StoredIndex;

    const std::uint8_t* _block = nullptr;   // the block's first byte (its EntryCount)
    std::size_t _entriesEnd = 0;            // bytes of the block before its blob
    std::span<const std::uint8_t> _blob;
    const std::uint8_t* _slots = nullptr;
    std::uint32_t _slotCount = 0;
    std::int32_t _entryCount = 0;
};

// The index of a whole file, found right after its directory.
class StoredIndex {
public:
    static constexpr std::size_t HeaderSize = 24;    // bytes: magic, version, table count, checksum, zero
    static constexpr std::size_t RecordSize = 48;    // bytes per table record
    static constexpr std::uint32_t Version = 2;

    enum class Found { None, Valid, Invalid };

    // Where `file`'s index header lies (its directory's end) when the file carries one: a version 2 file
    // whose every directory offset leaves room for the header after the directory, and the magic there.
    [[nodiscard]] static std::optional<std::size_t> Position(std::span<const std::uint8_t> file);

    // The index of `file`: None when it carries none, Invalid when its version, its records or their
    // checksum do not hold.
    [[nodiscard]] static Found Open(std::span<const std::uint8_t> file, std::optional<StoredIndex>& index);

    // The table of the block at `blockOffset`, checked against the block: its EntryCount, the sanity marker
    // after its blob, and the table's own checksum. Nothing when the index has no table for it, or
    // (`failed` then set) when its table does not hold.
    [[nodiscard]] std::optional<StoredTable> TableFor(std::int64_t blockOffset, bool& failed) const;

    // `file` laid out with an index: its header and directory (offsets moved), the index, then each block
    // its directory names (once per position, in directory order) followed by its table's slots. Blocks
    // with an ill-formed UTF-8 key get no table and are walked. Bytes no block reads are dropped. Throws
    // for a file that does not open, a version 1 file, and a named block that does not read.
    [[nodiscard]] static std::vector<std::uint8_t> Append(std::span<const std::uint8_t> file);

private:
    std::span<const std::uint8_t> _file;
    std::size_t _recordsOffset = 0;
    std::uint32_t _tableCount = 0;
};

}  // namespace Nuvik::Localization::Data
