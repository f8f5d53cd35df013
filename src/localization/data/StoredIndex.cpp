// Finding, checking, reading and writing the key index stored after a loc file's last block.
#include "localization/data/StoredIndex.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <set>
#include <string>

#include "localization/data/BinaryStream.h"
#include "localization/data/LocFileUtils.h"
#include "localization/utils/FastHash.h"
#include "localization/utils/StartupPath.h"
#include "localization/utils/Utf8.h"

namespace Nuvik::Localization::Data {

namespace {

constexpr char Magic[8] = {'N', 'v', 'k', 'L', 'o', 'c', 'I', 'x'};
constexpr std::size_t IndexHeaderSize = 8;  // table count, then 4 reserved zero bytes
constexpr std::size_t SlotSize = 8;         // key hash, then where the entry lies in its block (0: free)
constexpr std::size_t FieldsSize = 8 + 4;   // an entry's Offset and Length
constexpr std::size_t MarkerSize = 12;      // the length-prefixed "sanityCheck"
constexpr std::uint8_t Marker[MarkerSize] = {0x0B, 's', 'a', 'n', 'i', 't', 'y', 'C', 'h', 'e', 'c', 'k'};

// Offsets of a table record's fields.
constexpr std::size_t RecordBlockOffset = 0;   // int64: the block's position in the file
constexpr std::size_t RecordEntryCount = 8;    // uint32: the block's EntryCount
constexpr std::size_t RecordSlotCount = 12;    // uint32: slots of the table
constexpr std::size_t RecordBlobStart = 16;    // uint64: the blob's position in the file
constexpr std::size_t RecordBlobSize = 24;     // uint64: the blob's size
constexpr std::size_t RecordSlotsOffset = 32;  // uint64: the slots' position in the file
constexpr std::size_t RecordChecksum = 40;     // uint32: checksum of the slots; then 4 reserved zero bytes

template <typename T>
T Load(const std::uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

template <typename T>
void Store(std::vector<std::uint8_t>& out, std::size_t at, T value) {
    std::memcpy(out.data() + at, &value, sizeof(T));
}

constexpr std::uint64_t Prime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t Prime2 = 0xC2B2AE3D27D4EB4FULL;

// A 32-bit checksum of `bytes` continuing from `seed`, for telling damage (not forgery): Fletcher sums of
// 64-bit words in four interleaved lanes (each lane a running sum and a sum of those sums, so a changed,
// moved or swapped word shows), folded by a final avalanche. One add per word and lane: a table of a few
// tens of KiB is checked in well under a microsecond.
NUVIK_STARTUP_PATH std::uint32_t Checksum(std::span<const std::uint8_t> bytes, std::uint32_t seed) {
    std::uint64_t sums[4] = {seed, 0, 0, 0}, sumsOfSums[4] = {0, 0, 0, 0};
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 32; p += 32, left -= 32)
        for (int i = 0; i < 4; ++i) sumsOfSums[i] += sums[i] += Load<std::uint64_t>(p + 8 * i);
    for (int i = 0; left > 0; ++i) {  // the last words, the very last padded with zero bytes
        std::uint64_t word = 0;
        const std::size_t n = std::min<std::size_t>(left, 8);
        std::memcpy(&word, p, n);
        sumsOfSums[i] += sums[i] += word;
        p += n;
        left -= n;
    }
    std::uint64_t h = bytes.size() * Prime1;
    for (int i = 0; i < 4; ++i) {
        h = (h ^ sums[i]) * Prime2;
        h = (h ^ sumsOfSums[i] ^ (h >> 29)) * Prime1;
    }
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

// The checksum the footer carries: the header and directory, then the index's header and records.
NUVIK_STARTUP_PATH std::uint32_t FooterChecksum(std::span<const std::uint8_t> file, std::size_t directoryEnd, std::size_t indexOffset,
                             std::uint32_t tableCount) {
    const std::uint32_t head = Checksum(file.first(directoryEnd), 0);
    return Checksum(file.subspan(indexOffset, IndexHeaderSize + tableCount * StoredIndex::RecordSize), head);
}

// The first slot of a hash's probe sequence: the hash scaled to the slot count.
std::size_t FirstSlot(std::uint32_t hash, std::uint32_t slotCount) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * slotCount) >> 32);
}

// Slots for `count` keys: at most two thirds used, and always one free slot, so that every probe
// sequence ends at a free slot.
std::uint32_t SlotsFor(std::size_t count) { return static_cast<std::uint32_t>(count + count / 2 + 1); }

// A 7-bit encoded length at `p`, read without passing `end`; false when it does not end in time or
// does not fit in 31 bits.
NUVIK_STARTUP_PATH bool ReadLength(const std::uint8_t*& p, const std::uint8_t* end, std::size_t& length) {
    length = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (p == end) return false;
        const std::uint8_t byte = *p++;
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return length <= INT32_MAX;
    }
    return false;
}

// One block's entries as the table stores them: each key's hash and where its entry starts, a later
// entry with the same key taking the earlier's slot (the later entry wins, as the walk reads it).
struct BuiltTable {
    std::int64_t blockOffset = 0;
    std::uint32_t entryCount = 0;
    std::uint64_t blobStart = 0;
    std::uint64_t blobSize = 0;
    std::vector<std::uint8_t> slots;
};

// The table of the block at `blockOffset`, or nothing when the block is not one the index serves.
std::optional<BuiltTable> BuildTable(const SharedBytes& file, std::int64_t blockOffset) {
    std::uint64_t blobSize = 0;
    try {
        // The walk's own checks: a block it refuses is left to it.
        blobSize = LocaleDataUtils::ReadFrom(file, LocaleDefinition{"", blockOffset})->BlobSize();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::uint8_t* const block = file->data() + blockOffset;
    const std::uint8_t* const end = file->data() + file->size();
    const auto count = Load<std::uint32_t>(block);
    BuiltTable table{blockOffset, count, 0, blobSize, std::vector<std::uint8_t>(SlotsFor(count) * SlotSize)};
    const auto slotCount = static_cast<std::uint32_t>(table.slots.size() / SlotSize);
    const std::uint8_t* p = block + 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto at = static_cast<std::uint64_t>(p - block);
        std::size_t length = 0;
        if (!ReadLength(p, end, length) || at > UINT32_MAX) return std::nullopt;
        const std::string_view key(reinterpret_cast<const char*>(p), length);
        // A key the walk decodes (ill-formed UTF-8) is looked up by its decoded form: left to the walk.
        if (!Utils::Utf8::IsValid(key)) return std::nullopt;
        const std::uint32_t hash = Utils::FastHash(key);
        for (std::size_t s = FirstSlot(hash, slotCount);; s = s + 1 == slotCount ? 0 : s + 1) {
            std::uint8_t* slot = table.slots.data() + s * SlotSize;
            const auto taken = Load<std::uint32_t>(slot + 4);
            if (taken != 0) {
                const std::uint8_t* other = block + taken;
                std::size_t otherLength = 0;
                ReadLength(other, end, otherLength);
                const bool same = Load<std::uint32_t>(slot) == hash && otherLength == length &&
                                  std::memcmp(other, key.data(), length) == 0;
                if (!same) continue;
            }
            std::memcpy(slot, &hash, 4);
            const auto position = static_cast<std::uint32_t>(at);
            std::memcpy(slot + 4, &position, 4);
            break;
        }
        p += length + FieldsSize;
    }
    table.blobStart = static_cast<std::uint64_t>(p - file->data());
    if (table.blobStart - static_cast<std::uint64_t>(blockOffset) > UINT32_MAX) return std::nullopt;
    return table;
}

}  // namespace

NUVIK_STARTUP_PATH StoredTable::Lookup StoredTable::Find(std::string_view key, std::uint64_t& offset, std::uint32_t& length) const {
    const std::uint32_t hash = Utils::FastHash(key);
    std::size_t s = FirstSlot(hash, _slotCount);
    for (std::uint32_t probes = 0; probes < _slotCount; ++probes, s = s + 1 == _slotCount ? 0 : s + 1) {
        const std::uint8_t* slot = _slots + s * SlotSize;
        const auto at = Load<std::uint32_t>(slot + 4);
        if (at == 0) return Lookup::Missing;
        if (Load<std::uint32_t>(slot) != hash) continue;
        // The entry must lie among the block's entries, whole, before the blob.
        if (at < 4 || at >= _entriesEnd) return Lookup::Damaged;
        const std::uint8_t* p = _block + at;
        const std::uint8_t* const entriesEnd = _block + _entriesEnd;
        std::size_t keyLength = 0;
        if (!ReadLength(p, entriesEnd, keyLength) || keyLength > static_cast<std::size_t>(entriesEnd - p) ||
            FieldsSize > static_cast<std::size_t>(entriesEnd - p) - keyLength)
            return Lookup::Damaged;
        // Another key with the same hash: the probe sequence goes on.
        if (keyLength != key.size() || std::memcmp(p, key.data(), keyLength) != 0) continue;
        const auto textOffset = Load<std::int64_t>(p + keyLength);
        const auto textLength = Load<std::int32_t>(p + keyLength + 8);
        if (textOffset < 0 || textLength < 0 || static_cast<std::uint64_t>(textOffset) > _blob.size() ||
            static_cast<std::uint64_t>(textLength) > _blob.size() - static_cast<std::uint64_t>(textOffset))
            return Lookup::Damaged;
        offset = static_cast<std::uint64_t>(textOffset);
        length = static_cast<std::uint32_t>(textLength);
        return Lookup::Found;
    }
    return Lookup::Missing;
}

NUVIK_STARTUP_PATH StoredIndex::Found StoredIndex::Open(std::span<const std::uint8_t> file, std::size_t directoryEnd,
                                     std::optional<StoredIndex>& index) {
    index.reset();
    const std::size_t size = file.size();
    if (size < FooterSize || directoryEnd > size - FooterSize) return Found::None;
    const std::uint8_t* const footer = file.data() + size - FooterSize;
    if (std::memcmp(footer, Magic, sizeof Magic) != 0) return Found::None;
    if (Load<std::uint32_t>(footer + 8) != Version) return Found::Invalid;
    const auto checksum = Load<std::uint32_t>(footer + 12);
    const auto indexOffset = Load<std::uint64_t>(footer + 16);
    const std::size_t indexEnd = size - FooterSize;
    if (indexOffset < directoryEnd || indexOffset > indexEnd || indexEnd - indexOffset < IndexHeaderSize)
        return Found::Invalid;
    const auto tableCount = Load<std::uint32_t>(file.data() + indexOffset);
    if (tableCount > (indexEnd - indexOffset - IndexHeaderSize) / RecordSize) return Found::Invalid;
    if (FooterChecksum(file, directoryEnd, indexOffset, tableCount) != checksum) return Found::Invalid;
    StoredIndex found;
    found._file = file;
    found._indexOffset = static_cast<std::size_t>(indexOffset);
    found._tableCount = tableCount;
    index = found;
    return Found::Valid;
}

NUVIK_STARTUP_PATH std::optional<StoredTable> StoredIndex::TableFor(std::int64_t blockOffset, bool& failed) const {
    failed = false;
    const std::uint8_t* const base = _file.data();
    const std::size_t size = _file.size();
    // The slots lie before the records, which end at the footer: a reader touches the file's last bytes
    // and the one table it uses.
    const std::size_t slotsEnd = _indexOffset;
    for (std::uint32_t i = 0; i < _tableCount; ++i) {
        const std::uint8_t* record = base + _indexOffset + IndexHeaderSize + i * RecordSize;
        if (Load<std::int64_t>(record + RecordBlockOffset) != blockOffset) continue;
        failed = true;
        const auto entryCount = Load<std::uint32_t>(record + RecordEntryCount);
        const auto slotCount = Load<std::uint32_t>(record + RecordSlotCount);
        const auto blobStart = Load<std::uint64_t>(record + RecordBlobStart);
        const auto blobSize = Load<std::uint64_t>(record + RecordBlobSize);
        const auto slotsOffset = Load<std::uint64_t>(record + RecordSlotsOffset);
        const auto block = static_cast<std::uint64_t>(blockOffset);
        if (blockOffset < 0 || block > size || size - block < 4 || entryCount > INT32_MAX ||
            Load<std::uint32_t>(base + block) != entryCount)
            return std::nullopt;
        if (blobStart < block + 4 || blobStart - block > UINT32_MAX || blobStart > size ||
            blobSize > size - blobStart || MarkerSize > size - blobStart - blobSize ||
            std::memcmp(base + blobStart + blobSize, Marker, MarkerSize) != 0)
            return std::nullopt;
        if (slotCount == 0 || slotsOffset > slotsEnd ||
            slotCount > (slotsEnd - slotsOffset) / SlotSize)
            return std::nullopt;
        const std::span<const std::uint8_t> slots(base + slotsOffset, slotCount * SlotSize);
        if (Checksum(slots, static_cast<std::uint32_t>(blockOffset)) != Load<std::uint32_t>(record + RecordChecksum))
            return std::nullopt;
        StoredTable table;
        table._block = base + block;
        table._entriesEnd = static_cast<std::size_t>(blobStart - block);
        table._blob = _file.subspan(static_cast<std::size_t>(blobStart), static_cast<std::size_t>(blobSize));
        table._slots = slots.data();
        table._slotCount = slotCount;
        table._entryCount = static_cast<std::int32_t>(entryCount);
        failed = false;
        return table;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> StoredIndex::Append(std::span<const std::uint8_t> file) {
    const auto shared = std::make_shared<const ByteBuffer>(file.begin(), file.end());
    std::size_t directoryEnd = 0;
    std::vector<std::int64_t> blockOffsets;
    {
        ByteReader reader(*shared);
        const std::unique_ptr<LocFile> opened = LocFileUtils::ReadFrom(reader, [] { return std::make_unique<LocFile>(); });
        directoryEnd = static_cast<std::size_t>(reader.Position());
        std::set<std::int64_t> seen;
        opened->GetLocaleMap().ForEach([&](const CultureDefinition&, const std::unique_ptr<Locale>& locale) {
            if (seen.insert(locale->Definition().Offset).second) blockOffsets.push_back(locale->Definition().Offset);
        });
    }
    std::vector<BuiltTable> tables;
    for (const std::int64_t offset : blockOffsets)
        if (std::optional<BuiltTable> table = BuildTable(shared, offset)) tables.push_back(std::move(*table));

    // The slots of every table, then the index header and the records next to the footer, so that the
    // bytes every load reads lie together at the end of the file.
    std::vector<std::uint8_t> out(file.begin(), file.end());
    out.resize((out.size() + 7) / 8 * 8);  // the slots start on an 8-byte boundary
    std::vector<std::size_t> slotsOffsets;
    for (const BuiltTable& table : tables) {
        slotsOffsets.push_back(out.size());
        out.insert(out.end(), table.slots.begin(), table.slots.end());
    }
    const std::size_t indexOffset = out.size();
    out.resize(indexOffset + IndexHeaderSize + tables.size() * RecordSize);
    Store(out, indexOffset, static_cast<std::uint32_t>(tables.size()));
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const BuiltTable& table = tables[i];
        const std::size_t record = indexOffset + IndexHeaderSize + i * RecordSize;
        const std::size_t slotsOffset = slotsOffsets[i];
        Store(out, record + RecordBlockOffset, table.blockOffset);
        Store(out, record + RecordEntryCount, table.entryCount);
        Store(out, record + RecordSlotCount, static_cast<std::uint32_t>(table.slots.size() / SlotSize));
        Store(out, record + RecordBlobStart, table.blobStart);
        Store(out, record + RecordBlobSize, table.blobSize);
        Store(out, record + RecordSlotsOffset, static_cast<std::uint64_t>(slotsOffset));
        Store(out, record + RecordChecksum, Checksum(table.slots, static_cast<std::uint32_t>(table.blockOffset)));
    }
    const std::size_t footer = out.size();
    out.resize(footer + FooterSize);
    std::memcpy(out.data() + footer, Magic, sizeof Magic);
    Store(out, footer + 8, Version);
    Store(out, footer + 12,
          FooterChecksum(out, directoryEnd, indexOffset, static_cast<std::uint32_t>(tables.size())));
    Store(out, footer + 16, static_cast<std::uint64_t>(indexOffset));
    return out;
}

}  // namespace Nuvik::Localization::Data
