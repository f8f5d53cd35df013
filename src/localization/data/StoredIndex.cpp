// Finding, checking, reading and writing the key index a loc file stores after its directory.
#include "localization/data/StoredIndex.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "localization/data/BinaryStream.h"
#include "localization/data/Errors.h"
#include "localization/data/LocFileUtils.h"
#include "localization/utils/FastHash.h"
#include "localization/utils/StartupPath.h"
#include "localization/utils/Utf8.h"

namespace Nuvik::Localization::Data {

namespace {

constexpr char Magic[8] = {'N', 'v', 'k', 'L', 'o', 'c', 'I', 'x'};
// Offsets of the index header's fields, counted from the directory's end.
constexpr std::size_t HeaderVersion = 8;      // uint32, after the 8-byte magic
constexpr std::size_t HeaderTableCount = 12;  // uint32
constexpr std::size_t HeaderChecksum = 16;    // uint32; then 4 reserved zero bytes
// Where a version 2 file's directory ends, and the first directory entry's Offset field.
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t DirectoryEntrySize = 18;
constexpr std::size_t DirectoryOffsetField = 10;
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
#if defined(__SSE2__)
    // The same sums two lanes to a register: a load and two adds per 16 bytes instead of per word, for
    // the tens of KiB of slots checked when a locale is loaded.
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 2));
    __m128i lowOfSums = _mm_setzero_si128(), highOfSums = _mm_setzero_si128();
    for (; left >= 32; p += 32, left -= 32) {
        low = _mm_add_epi64(low, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        high = _mm_add_epi64(high, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
        lowOfSums = _mm_add_epi64(lowOfSums, low);
        highOfSums = _mm_add_epi64(highOfSums, high);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 2), high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sumsOfSums), lowOfSums);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sumsOfSums + 2), highOfSums);
#else
    for (; left >= 32; p += 32, left -= 32)
        for (int i = 0; i < 4; ++i) sumsOfSums[i] += sums[i] += Load<std::uint64_t>(p + 8 * i);
#endif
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

// The checksum the index header carries: the header and directory with the index header's fields
// before it, then the records.
NUVIK_STARTUP_PATH std::uint32_t HeadChecksum(std::span<const std::uint8_t> file, std::size_t indexOffset,
                                              std::uint32_t tableCount) {
    const std::uint32_t head = Checksum(file.first(indexOffset + HeaderChecksum), 0);
    return Checksum(file.subspan(indexOffset + StoredIndex::HeaderSize, tableCount * StoredIndex::RecordSize), head);
}

// The first slot of a hash's probe sequence: the hash scaled to the slot count.
std::size_t FirstSlot(std::uint32_t hash, std::uint32_t slotCount) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * slotCount) >> 32);
}

// Slots for `count` keys: at most two thirds used, and always one free slot, so that every probe
// sequence ends at a free slot.
std::uint32_t SlotsFor(std::size_t count) { return static_cast<std::uint32_t>(count + count / 2 + 1); }

// A 7-bit encoded length at `p`, read without passing `end` and decoded as the walk decodes it; false
// when it does not end in time or does not fit in 31 bits.
NUVIK_STARTUP_PATH bool ReadLength(const std::uint8_t*& p, const std::uint8_t* end, std::size_t& length) {
    std::uint32_t value = 0;
    length = 0;
    if (Decode7BitEncodedInt(p, end, value) != SevenBitDecode::Done) return false;
    length = value;
    return value <= INT32_MAX;
}

// One block as the index stores it: where it lies, and its table when it gets one. Each key's slot
// holds its hash and where its entry starts; a later entry with the same key takes the earlier's slot
// (the later entry wins, as the walk reads it).
struct BuiltTable {
    std::int64_t blockOffset = 0;
    std::size_t blockSize = 0;  // up to the end of its sanity marker
    std::uint32_t entryCount = 0;
    std::uint64_t blobStart = 0;
    std::uint64_t blobSize = 0;
    std::vector<std::uint8_t> slots;  // empty: the block is left to the walk
};

// Puts one entry's slot into `slots`: the slot of its key when an earlier entry has it, else the first
// free slot of the key's probe sequence.
void PlaceSlot(std::vector<std::uint8_t>& slots, const std::uint8_t* block, const std::uint8_t* end,
               std::string_view key, std::uint32_t position) {
    const auto slotCount = static_cast<std::uint32_t>(slots.size() / SlotSize);
    const std::uint32_t hash = Utils::FastHash(key);
    for (std::size_t s = FirstSlot(hash, slotCount);; s = s + 1 == slotCount ? 0 : s + 1) {
        std::uint8_t* slot = slots.data() + s * SlotSize;
        const auto taken = Load<std::uint32_t>(slot + 4);
        if (taken != 0) {
            const std::uint8_t* other = block + taken;
            std::size_t otherLength = 0;
            ReadLength(other, end, otherLength);
            const bool same = Load<std::uint32_t>(slot) == hash && otherLength == key.size() &&
                              std::memcmp(other, key.data(), key.size()) == 0;
            if (!same) continue;
        }
        std::memcpy(slot, &hash, 4);
        std::memcpy(slot + 4, &position, 4);
        return;
    }
}

// The block at `blockOffset` as the walk reads it, with its table unless one of its keys is ill-formed
// UTF-8 (the walk looks those up by their decoded form) or it is too large for the slots' positions.
// Throws the walk's error for a block that does not read.
BuiltTable BuildTable(const SharedBytes& file, std::int64_t blockOffset) {
    const std::uint64_t blobSize = LocaleDataUtils::ReadFrom(file, LocaleDefinition{"", blockOffset})->BlobSize();
    const std::uint8_t* const block = file->data() + blockOffset;
    const std::uint8_t* const end = file->data() + file->size();
    const auto count = Load<std::uint32_t>(block);
    BuiltTable table{blockOffset, 0, count, 0, blobSize, std::vector<std::uint8_t>(SlotsFor(count) * SlotSize)};
    bool indexable = true;
    const std::uint8_t* p = block + 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto at = static_cast<std::uint64_t>(p - block);
        std::size_t length = 0;
        if (!ReadLength(p, end, length)) throw LocalizationError("a key's length does not read");  // the walk read it
        const std::string_view key(reinterpret_cast<const char*>(p), length);
        indexable = indexable && at <= UINT32_MAX && Utils::Utf8::IsValid(key);
        if (indexable) PlaceSlot(table.slots, block, end, key, static_cast<std::uint32_t>(at));
        p += length + FieldsSize;
    }
    table.blobStart = static_cast<std::uint64_t>(p - file->data());
    // The marker as the walk read it: its length prefix may be written in more bytes than needed, which
    // the load's check (the 12 bytes it expects) would refuse, so such a block is left to the walk.
    const std::uint8_t* const marker = p + blobSize;
    const std::uint8_t* markerEnd = marker;
    std::size_t markerLength = 0;
    if (!ReadLength(markerEnd, end, markerLength) || markerLength > static_cast<std::size_t>(end - markerEnd))
        throw LocalizationError("the sanity marker does not read");  // the walk read it
    markerEnd += markerLength;
    indexable = indexable && markerEnd - marker == MarkerSize && std::memcmp(marker, Marker, MarkerSize) == 0;
    table.blockSize = static_cast<std::size_t>(markerEnd - block);
    if (!indexable || table.blobStart - static_cast<std::uint64_t>(blockOffset) > UINT32_MAX) table.slots.clear();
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

NUVIK_STARTUP_PATH std::optional<std::size_t> StoredIndex::Position(std::span<const std::uint8_t> file) {
    const std::size_t size = file.size();
    if (size < FileHeaderSize || Load<std::int16_t>(file.data()) < 2) return std::nullopt;
    const auto count = Load<std::int16_t>(file.data() + FileHeaderSize - 2);
    if (count <= 0) return std::nullopt;
    const std::size_t directoryEnd = FileHeaderSize + DirectoryEntrySize * static_cast<std::size_t>(count);
    if (directoryEnd > size || size - directoryEnd < HeaderSize) return std::nullopt;
    // Room for the index header before every block the directory names.
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const auto offset = Load<std::int64_t>(file.data() + FileHeaderSize + DirectoryEntrySize * i + DirectoryOffsetField);
        if (offset < 0 || static_cast<std::uint64_t>(offset) < directoryEnd + HeaderSize) return std::nullopt;
    }
    if (std::memcmp(file.data() + directoryEnd, Magic, sizeof Magic) != 0) return std::nullopt;
    return directoryEnd;
}

NUVIK_STARTUP_PATH StoredIndex::Found StoredIndex::Open(std::span<const std::uint8_t> file,
                                                        std::optional<StoredIndex>& index) {
    index.reset();
    const std::optional<std::size_t> at = Position(file);
    if (!at) return Found::None;
    const std::uint8_t* const head = file.data() + *at;
    if (Load<std::uint32_t>(head + HeaderVersion) != Version) return Found::Invalid;
    const auto tableCount = Load<std::uint32_t>(head + HeaderTableCount);
    // The records lie before the first block: the directory's smallest offset bounds them.
    std::uint64_t firstBlock = file.size();
    const auto count = static_cast<std::size_t>(Load<std::int16_t>(file.data() + FileHeaderSize - 2));
    for (std::size_t i = 0; i < count; ++i)
        firstBlock = std::min(firstBlock, Load<std::uint64_t>(file.data() + FileHeaderSize + DirectoryEntrySize * i +
                                                               DirectoryOffsetField));
    if (tableCount > (firstBlock - *at - HeaderSize) / RecordSize) return Found::Invalid;
    if (HeadChecksum(file, *at, tableCount) != Load<std::uint32_t>(head + HeaderChecksum)) return Found::Invalid;
    StoredIndex found;
    found._file = file;
    found._recordsOffset = *at + HeaderSize;
    found._tableCount = tableCount;
    index = found;
    return Found::Valid;
}

NUVIK_STARTUP_PATH std::optional<StoredTable> StoredIndex::TableFor(std::int64_t blockOffset, bool& failed) const {
    failed = false;
    const std::uint8_t* const base = _file.data();
    const std::size_t size = _file.size();
    for (std::uint32_t i = 0; i < _tableCount; ++i) {
        const std::uint8_t* record = base + _recordsOffset + i * RecordSize;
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
        // The slots follow the block's marker, so that checking the marker brings them in too.
        if (slotCount == 0 || slotsOffset < blobStart + blobSize + MarkerSize || slotsOffset > size ||
            slotCount > (size - slotsOffset) / SlotSize)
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
    {
        ByteReader reader(*shared);
        (void)LocFileUtils::ReadFrom(reader, [] { return std::make_unique<LocFile>(); });  // the header's own errors
    }
    if (Load<std::int16_t>(file.data()) < 2)
        throw LocalizationError("A version 1 loc file carries no stored index: upgrade it to version 2 first");
    const auto count = static_cast<std::size_t>(std::max<std::int16_t>(Load<std::int16_t>(file.data() + FileHeaderSize - 2), 0));
    if (count == 0) return {file.begin(), file.end()};  // no block to index
    const std::size_t directoryEnd = FileHeaderSize + DirectoryEntrySize * count;
    const auto directoryOffset = [&](std::size_t i) {
        return Load<std::int64_t>(file.data() + FileHeaderSize + DirectoryEntrySize * i + DirectoryOffsetField);
    };

    // Every block the directory names, once per position, in directory order.
    std::vector<BuiltTable> blocks;
    std::set<std::int64_t> seen;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t offset = directoryOffset(i);
        if (!seen.insert(offset).second) continue;
        try {
            blocks.push_back(BuildTable(shared, offset));
        } catch (const std::exception& error) {
            throw LocalizationError("Cannot index the loc file: its block at " + std::to_string(offset) +
                                    " does not read: " + error.what());
        }
    }
    std::size_t tableCount = 0;
    for (const BuiltTable& block : blocks) tableCount += block.slots.empty() ? 0 : 1;

    // The header and directory, the index header and the records, then each block followed by its
    // slots: what every load reads first lies in the file's first bytes, and a table's slots next to the
    // marker its load checks.
    std::vector<std::uint8_t> out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(directoryEnd));
    out.resize(directoryEnd + HeaderSize + tableCount * RecordSize);
    std::memcpy(out.data() + directoryEnd, Magic, sizeof Magic);
    Store(out, directoryEnd + HeaderVersion, Version);
    Store(out, directoryEnd + HeaderTableCount, static_cast<std::uint32_t>(tableCount));
    std::map<std::int64_t, std::int64_t> moved;  // a block's position in `file` → in `out`
    std::size_t record = directoryEnd + HeaderSize;
    for (const BuiltTable& block : blocks) {
        const auto at = static_cast<std::int64_t>(out.size());
        moved[block.blockOffset] = at;
        const auto* first = file.data() + block.blockOffset;
        out.insert(out.end(), first, first + block.blockSize);
        if (block.slots.empty()) continue;
        out.resize((out.size() + 7) / 8 * 8);  // the slots start on an 8-byte boundary
        const std::size_t slotsOffset = out.size();
        out.insert(out.end(), block.slots.begin(), block.slots.end());
        Store(out, record + RecordBlockOffset, at);
        Store(out, record + RecordEntryCount, block.entryCount);
        Store(out, record + RecordSlotCount, static_cast<std::uint32_t>(block.slots.size() / SlotSize));
        Store(out, record + RecordBlobStart, block.blobStart - static_cast<std::uint64_t>(block.blockOffset) + static_cast<std::uint64_t>(at));
        Store(out, record + RecordBlobSize, block.blobSize);
        Store(out, record + RecordSlotsOffset, static_cast<std::uint64_t>(slotsOffset));
        Store(out, record + RecordChecksum, Checksum(block.slots, static_cast<std::uint32_t>(at)));
        record += RecordSize;
    }
    for (std::size_t i = 0; i < count; ++i)
        Store(out, FileHeaderSize + DirectoryEntrySize * i + DirectoryOffsetField, moved.at(directoryOffset(i)));
    Store(out, directoryEnd + HeaderChecksum, HeadChecksum(out, directoryEnd, static_cast<std::uint32_t>(tableCount)));
    return out;
}

}  // namespace Nuvik::Localization::Data
