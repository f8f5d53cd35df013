// The string table and its open-addressing key index.
#include "localization/data/LocaleData.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "localization/data/BinaryStream.h"
#include "localization/data/Errors.h"
#include "localization/data/LocFileUtils.h"
#include "localization/logging/Log.h"
#include "localization/utils/StartupPath.h"
#include "localization/utils/Utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Nuvik::Localization::Data {

namespace {

constexpr std::size_t MinGroups = 2;        // groups of the smallest index table
constexpr std::size_t GroupSlots = 8;       // slots per group
constexpr std::size_t FieldsSize = 8 + 4;   // bytes of an entry's Offset and Length
constexpr std::size_t MaxPrefixSize = 5;    // bytes of the longest 7-bit encoded key length
constexpr std::size_t OwnedPadding = 16;    // bytes after the last copied entry, so its key can be read as words
constexpr std::uint64_t EveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t HighBits = 0x8080808080808080ULL;  // the high bit of every byte
constexpr std::uint64_t FreeGroup = HighBits;              // control word of a group of free slots
constexpr std::uint64_t Seed = 0xA0761D6478BD642FULL;      // odd hash constants with mixed bits
constexpr std::uint64_t Salt = 0xE7037ED1A0B428DBULL;

// Groups for `count` entries: three quarters of their slots at most. Any count works, as a hash picks
// its first group by scaling, not by a mask.
std::size_t GroupsFor(std::size_t count) { return std::max(MinGroups, (count * 4 / 3 + GroupSlots) / GroupSlots); }

template <typename T>
T Load(const void* p) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

// The 128-bit product of two words folded to 64 bits: each bit of the result depends on most bits of both.
std::uint64_t Fold(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    __extension__ using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
#else
    const std::uint64_t aLow = a & 0xFFFFFFFF, aHigh = a >> 32, bLow = b & 0xFFFFFFFF, bHigh = b >> 32;
    const std::uint64_t low = aLow * bLow, middle1 = aHigh * bLow, middle2 = aLow * bHigh, high = aHigh * bHigh;
    const std::uint64_t carry = ((low >> 32) + (middle1 & 0xFFFFFFFF) + (middle2 & 0xFFFFFFFF)) >> 32;
    return (a * b) ^ (high + (middle1 >> 32) + (middle2 >> 32) + carry);
#endif
}

// A key's hash is taken 16 bytes at a time: every 16 bytes but the last (up to 16) are folded into a
// seed made from the length; the last ones, as two little-endian words `low` and `high` (zero above
// the key's end), are folded with it.
std::uint64_t Mix(std::uint64_t low, std::uint64_t high, std::uint64_t seed) { return Fold(low ^ Salt, high ^ seed); }

// Constants of the in-place indexing walk, in one table so one base address reaches them all: masks
// keeping the bytes of a key of n (0 to 16) bytes in the two words read at its start, the seed of that
// length, and each 7-bit tag repeated in every byte of a word.
struct WalkTables {
    std::uint64_t low[17];
    std::uint64_t high[17];
    std::uint64_t seed[17];
    std::uint64_t tagWord[128];
};
constexpr std::uint64_t FirstBytes(std::size_t n) { return n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1; }
constexpr WalkTables Tables = [] {
    WalkTables tables{};
    for (std::size_t n = 0; n <= 16; ++n) {
        tables.low[n] = FirstBytes(n);
        tables.high[n] = n > 8 ? FirstBytes(n - 8) : 0;
        tables.seed[n] = Seed ^ n;
    }
    for (std::uint64_t tag = 0; tag < 128; ++tag) tables.tagWord[tag] = tag * EveryByte;
    return tables;
}();

// The last 1 to 16 bytes of a key as `low` and `high`, read without going past them: fixed-size
// (overlapping) loads, no loop over single bytes.
void LastWords(const char* p, std::size_t n, std::uint64_t& low, std::uint64_t& high) {
    high = 0;
    if (n >= 8) {
        low = Load<std::uint64_t>(p);
        if (n > 8) high = Load<std::uint64_t>(p + n - 8) >> (8 * (16 - n));
    } else if (n >= 4) {
        low = Load<std::uint32_t>(p) | (std::uint64_t{Load<std::uint32_t>(p + n - 4)} << (8 * (n - 4)));
    } else {
        const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
        low = n > 0 ? byte(0) | byte(n / 2) | byte(n - 1) : 0;
    }
}

std::uint64_t KeyHash(std::string_view key) {
    const char* p = key.data();
    std::size_t n = key.size();
    std::uint64_t seed = Seed ^ n;
    for (; n > 16; n -= 16, p += 16) seed = Fold(Load<std::uint64_t>(p) ^ Salt, Load<std::uint64_t>(p + 8) ^ seed);
    std::uint64_t low, high;
    LastWords(p, n, low, high);
    return Mix(low, high, seed);
}

// The hash's low 7 bits tag a slot; its high 32 bits choose the first group.
std::uint64_t TagOf(std::uint64_t hash) { return hash & 0x7F; }

// The slots of a group as a bit mask, one bit per slot in slot order, found without a branch per slot:
// the free ones, and the ones whose control byte may hold the tag repeated in `tagWord` (confirmed by
// their keys). With SSE2 a byte comparison gives exactly the slots holding the tag; elsewhere a word
// operation gives them in the high bit of each byte, with at most a byte just above a match too.
#if defined(__SSE2__)
using SlotMask = unsigned;
SlotMask FreeSlots(const std::uint64_t& control) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&control))));
}
SlotMask TagSlots(const std::uint64_t& control, std::uint64_t tagWord) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&control));
    const __m128i tags = _mm_cvtsi64_si128(static_cast<long long>(tagWord));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tags))) & 0xFF;
}
std::size_t SlotOf(SlotMask bits) { return static_cast<unsigned>(std::countr_zero(bits)); }
#else
using SlotMask = std::uint64_t;
SlotMask FreeSlots(const std::uint64_t& control) { return control & HighBits; }
SlotMask TagSlots(const std::uint64_t& control, std::uint64_t tagWord) {
    const std::uint64_t diff = control ^ tagWord;
    return (diff - EveryByte) & (diff ^ HighBits) & HighBits;
}
std::size_t SlotOf(SlotMask bits) { return static_cast<unsigned>(std::countr_zero(bits)) / 8; }
#endif

// Marks a free slot used by `tag`, storing its control byte alone (byte i of the word in memory is slot
// i on a little-endian host, which the format's reading already requires).
void SetControlByte(std::uint64_t& control, std::size_t slot, std::uint64_t tag) {
    static_assert(std::endian::native == std::endian::little, "keys and entries are read as little-endian words");
    reinterpret_cast<unsigned char*>(&control)[slot] = static_cast<unsigned char>(tag);
}

}  // namespace

LocaleData::EntryMap::EntryMap(const EntryMap& other) {
    Reserve(other.size(), static_cast<std::size_t>(other._keyBytes));
    for (const View entry : other) Set(entry.key, entry.offset, entry.length);
}

LocaleData::EntryMap& LocaleData::EntryMap::operator=(const EntryMap& other) {
    if (this != &other) *this = EntryMap(other);
    return *this;
}

LocaleData::EntryMap::EntryMap(EntryMap&& other) noexcept { *this = std::move(other); }

LocaleData::EntryMap& LocaleData::EntryMap::operator=(EntryMap&& other) noexcept {
    if (this == &other) return *this;
    // A moved vector keeps its bytes, so the base stays valid.
    _base = std::exchange(other._base, nullptr);
    _inPlace = std::exchange(other._inPlace, false);
    _owned = std::move(other._owned);
    other._owned.clear();
    _size = std::exchange(other._size, 0);
    _groups = std::move(other._groups);
    _groupCount = std::exchange(other._groupCount, 0);
    _keyBytes = std::exchange(other._keyBytes, 0);
    _textsEnd = std::exchange(other._textsEnd, 0);
    return *this;
}

LocaleData::EntryMap::~EntryMap() = default;

void LocaleData::EntryMap::Clear() { *this = EntryMap(); }

void LocaleData::EntryMap::Reserve(std::size_t count, std::size_t keyBytes) {
    if (keyBytes > 0 && !_inPlace) {
        _owned.reserve(_owned.size() + keyBytes + count * (MaxPrefixSize + FieldsSize) + OwnedPadding);
        _base = _owned.data();
    }
    const std::size_t groups = GroupsFor(std::max(count, _size));
    if (groups > _groupCount) Rehash(groups);
}

std::uint32_t LocaleData::EntryMap::AppendOwned(std::vector<std::uint8_t>& buffer, std::string_view key,
                                                std::int64_t offset, std::int32_t length) {
    if (buffer.empty()) buffer.resize(OwnedPadding);
    const std::size_t at = buffer.size() - OwnedPadding;  // the new entry takes the padding's place
    // Entries are found by their position in 32 bits, which also bounds the keys a table can hold.
    if (key.size() + MaxPrefixSize + FieldsSize + OwnedPadding > NoEntry - at)
        throw LocalizationError("Too many key bytes in one locale");
    std::uint8_t prefix[MaxPrefixSize];
    std::size_t prefixSize = 0;
    auto size = static_cast<std::uint32_t>(key.size());
    for (; size >= 0x80; size >>= 7) prefix[prefixSize++] = static_cast<std::uint8_t>(size | 0x80);
    prefix[prefixSize++] = static_cast<std::uint8_t>(size);
    const std::size_t entrySize = prefixSize + key.size() + FieldsSize;
    buffer.resize(at + entrySize + OwnedPadding);
    std::uint8_t* p = buffer.data() + at;
    std::memcpy(p, prefix, prefixSize);
    if (!key.empty()) std::memcpy(p + prefixSize, key.data(), key.size());
    std::memcpy(p + prefixSize + key.size(), &offset, 8);
    std::memcpy(p + prefixSize + key.size() + 8, &length, 4);
    std::memset(p + entrySize, 0, OwnedPadding);
    return static_cast<std::uint32_t>(at);
}

void LocaleData::EntryMap::MakeOwned() {
    std::vector<std::uint8_t> owned;
    owned.reserve(static_cast<std::size_t>(_keyBytes) + _size * (MaxPrefixSize + FieldsSize) + OwnedPadding);
    for (const View entry : *this) AppendOwned(owned, entry.key, entry.offset, entry.length);
    _owned = std::move(owned);
    _base = _owned.data();
    _inPlace = false;
    Rehash(_groupCount);
}

void LocaleData::EntryMap::Rehash(std::size_t groups) {
    auto table = std::make_unique_for_overwrite<Group[]>(groups);
    for (std::size_t g = 0; g < groups; ++g) table[g].control = FreeGroup;
    _groups = std::move(table);
    _groupCount = groups;
    for (Iterator entry = begin(); entry != end(); ++entry)
        Place(KeyHash((*entry).key), static_cast<std::uint32_t>(entry.Bytes() - _base));
}

void LocaleData::EntryMap::Place(std::uint64_t hash, std::uint32_t at) {
    for (std::size_t g = FirstGroup(hash);; g = g + 1 == _groupCount ? 0 : g + 1) {
        Group& group = _groups[g];
        if (const SlotMask free = FreeSlots(group.control)) {
            const std::size_t slot = SlotOf(free);
            SetControlByte(group.control, slot, TagOf(hash));
            group.entries[slot] = at;
            return;
        }
    }
}

std::uint32_t LocaleData::EntryMap::Probe(std::string_view key, std::uint64_t hash) const {
    if (_groupCount == 0) return NoEntry;
    const std::uint64_t tagWord = TagOf(hash) * EveryByte;
    for (std::size_t g = FirstGroup(hash);; g = g + 1 == _groupCount ? 0 : g + 1) {
        const Group& group = _groups[g];
        for (SlotMask c = TagSlots(group.control, tagWord); c != 0; c &= c - 1) {
            const std::uint32_t at = group.entries[SlotOf(c)];
            const std::uint8_t* entry = _base + at;
            // Most keys are shorter than 128 bytes: their length is the entry's first byte.
            const bool same = *entry < 0x80 ? std::string_view(reinterpret_cast<const char*>(entry + 1), *entry) == key
                                            : Decode(entry).key == key;
            if (same) return at;
        }
        if (FreeSlots(group.control) != 0) return NoEntry;  // a free slot ends the probe sequence
    }
}

std::uint32_t LocaleData::EntryMap::Locate(std::string_view key) const {
    if (_groupCount == 0) return NoEntry;
    const std::size_t n = key.size();
    if (n > 16) return Probe(key, KeyHash(key));
    std::uint64_t low, high;
    LastWords(key.data(), n, low, high);
    const std::uint64_t hash = Mix(low, high, Tables.seed[n]);
    const std::uint64_t tagWord = Tables.tagWord[TagOf(hash)];
    for (std::size_t g = FirstGroup(hash);; g = g + 1 == _groupCount ? 0 : g + 1) {
        const Group& group = _groups[g];
        for (SlotMask c = TagSlots(group.control, tagWord); c != 0; c &= c - 1) {
            const std::uint32_t at = group.entries[SlotOf(c)];
            const std::uint8_t* entry = _base + at;
            if (entry[0] == n && (Load<std::uint64_t>(entry + 1) & Tables.low[n]) == low &&
                (Load<std::uint64_t>(entry + 9) & Tables.high[n]) == high)
                return at;
        }
        if (FreeSlots(group.control) != 0) return NoEntry;  // a free slot ends the probe sequence
    }
}

bool LocaleData::EntryMap::Set(std::string_view key, std::int64_t offset, std::int32_t length) {
    if (_inPlace) MakeOwned();
    if (key.size() > UINT32_MAX - _keyBytes) throw LocalizationError("Too many key bytes in one locale");
    // Negative values make the bound unusable; the exact check then looks at every entry.
    const std::uint64_t end = offset < 0 || length < 0 ? UINT64_MAX
                                                       : static_cast<std::uint64_t>(offset) + static_cast<std::uint32_t>(length);
    const std::uint64_t hash = KeyHash(key);
    if (const std::uint32_t at = Probe(key, hash); at != NoEntry) {
        // The entry is the map's own: its fields are rewritten where they lie.
        const View entry = Decode(_base + at);
        std::uint8_t* fields = _owned.data() + (After(entry) - FieldsSize - _base);
        std::memcpy(fields, &offset, 8);
        std::memcpy(fields + 8, &length, 4);
        _textsEnd = std::max(_textsEnd, end);
        return false;
    }
    const std::uint32_t at = AppendOwned(_owned, key, offset, length);
    _base = _owned.data();
    ++_size;
    if (GroupsFor(_size) > _groupCount) Rehash(GroupsFor(_size * 2));  // places the new entry too
    else Place(hash, at);
    _keyBytes += key.size();
    _textsEnd = std::max(_textsEnd, end);
    return true;
}

bool LocaleData::EntryMap::IndexInPlace(const std::uint8_t*& p, std::size_t last, std::uint64_t& sum) {
    const std::size_t n = *p;
    if (n >= 0x80 || static_cast<std::size_t>(p - _base) + n > last) return false;
    const std::string_view key(reinterpret_cast<const char*>(p + 1), n);
    if (!Utils::Utf8::IsAscii(key) && !Utils::Utf8::IsValid(key)) return false;
    const auto offset = Load<std::uint64_t>(key.data() + n);
    const std::int32_t length = Load<std::int32_t>(key.data() + n + 8);
    if (offset != sum || length < 0) return false;
    const std::uint64_t hash = KeyHash(key);
    if (Probe(key, hash) != NoEntry) return false;  // a repeated key
    Place(hash, static_cast<std::uint32_t>(p - _base));
    ++_size;
    sum += static_cast<std::uint32_t>(length);
    p += 1 + n + FieldsSize;
    return true;
}

LocaleData::EntryMap::Walk LocaleData::EntryMap::IndexUsual(Walk from, std::size_t count, std::size_t last) {
    // The usual entry, in a loop of its own without calls so that its state stays in registers: a key
    // of at most 16 bytes, no other key of which shares its tag along its probe sequence.
    const std::uint8_t* const base = _base;
    Group* const groups = _groups.get();
    const std::size_t groupCount = _groupCount;
    // The furthest `p + n` may go, as an address: p itself can lie up to 13 bytes beyond it.
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(base) + last;
    const std::uint8_t* p = from.position;
    std::uint64_t sum = from.lengths;
    std::size_t index = from.index;
    std::uint64_t bytes = from.keyBytes;
    // Indexes the entry at `p`; false when it is not the usual kind. Checked once the walk is done: a
    // key byte above 0x7F (the key then needs a look at its UTF-8) and a negative length (its 32 bits
    // then push the sum past the block). `checked` tells whether the entry may lie past `end`.
    const auto step = [&](auto checked) -> bool {
        // *p is readable: the first entry has its 13 bytes, each later one the 12 known to follow it.
        const std::size_t n = *p;
        if (n > 16) [[unlikely]] return false;
        if constexpr (decltype(checked)::value) {
            if (reinterpret_cast<std::uintptr_t>(p) + n > end) [[unlikely]] return false;
        }
        const std::uint64_t low = Load<std::uint64_t>(p + 1) & Tables.low[n];
        const std::uint64_t high = Load<std::uint64_t>(p + 9) & Tables.high[n];
        if (Load<std::uint64_t>(p + 1 + n) != sum) [[unlikely]] return false;
        bytes |= low | high;
        const std::uint32_t length = Load<std::uint32_t>(p + 9 + n);
        const std::uint64_t hash = Mix(low, high, Tables.seed[n]);
        const std::uint64_t tag = TagOf(hash);
        std::size_t g = static_cast<std::size_t>(((hash >> 32) * groupCount) >> 32);
        SlotMask free = FreeSlots(groups[g].control);
        // A tag seen on the way is left to the step that compares keys (it may be the same key).
        if (TagSlots(groups[g].control, Tables.tagWord[tag]) != 0) [[unlikely]] return false;
        while (free == 0) [[unlikely]] {  // a full group: the probe sequence goes on
            g = g + 1 == groupCount ? 0 : g + 1;
            if (TagSlots(groups[g].control, Tables.tagWord[tag]) != 0) return false;
            free = FreeSlots(groups[g].control);
        }
        Group& group = groups[g];
        const std::size_t slot = SlotOf(free);
        const auto at = static_cast<std::uint32_t>(p - base);
        SetControlByte(group.control, slot, tag);
        group.entries[slot] = at;
        ++index;
        sum += length;
        p += 1 + n + FieldsSize;
        return true;
    };
    // Runs of entries that cannot reach past `end`, even if each were of the longest usual kind, skip
    // the check of the bytes left; the last entries are checked one by one.
    constexpr std::size_t Run = 16;                            // entries per run
    constexpr std::size_t LongestUsual = 1 + 16 + FieldsSize;  // bytes of the longest usual entry
    const auto result = [&] { return Walk{p, sum, index, bytes}; };
    while (index != count) {
        const std::size_t run = std::min<std::size_t>(count - index, Run);
        if (reinterpret_cast<std::uintptr_t>(p) + LongestUsual * run - (1 + FieldsSize) <= end) {
            for (const std::size_t runEnd = index + run; index != runEnd;)
                if (!step(std::false_type{})) return result();
        } else {
            while (index != count)
                if (!step(std::true_type{})) return result();
        }
    }
    return result();
}

bool LocaleData::EntryMap::KeysWellFormed(std::uint64_t keyBytes) const {
    if ((keyBytes & HighBits) == 0) return true;  // every key is ASCII
    for (const View entry : *this)
        if (!Utils::Utf8::IsAscii(entry.key) && !Utils::Utf8::IsValid(entry.key)) return false;
    return true;
}

bool LocaleData::EntryMap::TryIndexInPlace(std::span<const std::uint8_t> bytes, std::size_t count, std::size_t& consumed,
                                           std::uint64_t& lengths) {
    // After the entries come the blob and the 12 bytes of the sanity marker, so in a well-formed block
    // the 16 bytes after an entry's length byte, and the byte after an entry, can always be read: an
    // entry with a key of n bytes at `at` is taken when at + n <= last.
    constexpr std::size_t After = 12;  // bytes known to follow the last entry
    // Where entries lie is counted in 32 bits; below 2^31 bytes a negative length always shows as a sum of
    // lengths past the block.
    if (_size != 0 || bytes.size() > INT32_MAX) return false;
    if (count == 0) {
        consumed = 0;
        lengths = 0;
        return true;
    }
    // Every entry takes at least a length byte, Offset and Length.
    if (count > bytes.size() / (1 + FieldsSize) || bytes.size() < 1 + FieldsSize + After) return false;
    const std::size_t last = bytes.size() - (1 + FieldsSize + After);
    _base = bytes.data();
    _inPlace = true;
    Rehash(GroupsFor(count));
    const std::uint8_t* const base = bytes.data();
    // The texts lie back to back: each entry's Offset is the sum of the lengths before it.
    Walk walk{base, 0, 0, 0};
    for (;;) {
        walk = IndexUsual(walk, count, last);
        if (walk.index == count) break;
        // Any other entry: a longer key, a tag already on its probe sequence, or a field the fast
        // reader leaves to the one that checks every field.
        _size = walk.index;
        if (!IndexInPlace(walk.position, last, walk.lengths)) {
            Clear();
            return false;
        }
        ++walk.index;
    }
    _size = count;
    if (walk.lengths > bytes.size() || !KeysWellFormed(walk.keyBytes)) {
        Clear();
        return false;
    }
    consumed = static_cast<std::size_t>(walk.position - base);
    lengths = walk.lengths;
    _keyBytes = consumed - count * (1 + FieldsSize);
    _textsEnd = walk.lengths;
    return true;
}

LocaleData::LocaleData() = default;

LocaleData::LocaleData(EntryMap entries, std::vector<std::uint8_t> blob)
    : _entries(std::move(entries)), _ownBlob(std::move(blob)), _blobSize(_ownBlob.size()), _growable(false) {
    CheckEntriesInsideBlob();
}

LocaleData::LocaleData(EntryMap entries, SharedBytes source, std::size_t blobOffset, std::size_t blobSize)
    : LocaleData(std::move(entries), source, [&]() -> std::span<const std::uint8_t> {
          if (!source || blobOffset > source->size() || blobSize > source->size() - blobOffset) throw EndOfStreamError();
          return {source->data() + blobOffset, blobSize};
      }()) {}

LocaleData::LocaleData(EntryMap entries, std::shared_ptr<const void> owner, std::span<const std::uint8_t> blob)
    : _entries(std::move(entries)), _owner(std::move(owner)), _viewedBlob(blob.data()), _blobSize(blob.size()),
      _growable(false) {
    if (!_owner) throw ArgumentNullError("owner");
    CheckEntriesInsideBlob();
}

NUVIK_STARTUP_PATH LocaleData::LocaleData(const StoredTable& table, std::shared_ptr<const void> owner, std::span<const std::uint8_t> file,
                       std::int64_t blockOffset)
    : _owner(std::move(owner)), _viewedBlob(table.Blob().data()), _blobSize(table.Blob().size()), _growable(false),
      _stored(table), _file(file), _blockOffset(blockOffset) {
    if (!_owner) throw ArgumentNullError("owner");
}

void LocaleData::Walk() const {
    _walked = true;
    try {
        const std::unique_ptr<LocaleData> walked = LocaleDataUtils::ReadFrom(_file, _owner, LocaleDefinition{"", _blockOffset});
        if (walked->Blob() == Blob() && walked->_blobSize == _blobSize) {
            _entries = std::move(walked->_entries);
            return;
        }
        Logging::Log::Warning("Loc file: the block at " + std::to_string(_blockOffset) +
                              " does not match its stored index; the locale answers its keys");
    } catch (const std::exception& error) {
        Logging::Log::Warning("Loc file: the block at " + std::to_string(_blockOffset) + " cannot be read (" +
                              error.what() + "); the locale answers its keys");
    }
    _entries = EntryMap();
}

NUVIK_STARTUP_PATH std::optional<std::string_view> LocaleData::FindText(std::string_view key) const {
    if (_stored && !_walked) {
        std::uint64_t offset = 0;
        std::uint32_t length = 0;
        switch (_stored->Find(key, offset, length)) {
        case StoredTable::Lookup::Found:
            return Text(static_cast<std::int64_t>(offset), static_cast<std::int32_t>(length));
        case StoredTable::Lookup::Damaged:
            if (!_damageLogged) {
                _damageLogged = true;
                Logging::Log::Warning("Loc file: a damaged entry in the block at " + std::to_string(_blockOffset) +
                                      " (key " + std::string(key) + "); its keys answer themselves");
            }
            return std::nullopt;
        case StoredTable::Lookup::Missing:
            return std::nullopt;
        }
    }
    std::int64_t offset = 0;
    std::int32_t length = 0;
    if (!_entries.Find(key, offset, length)) return std::nullopt;
    return Text(offset, length);
}

bool LocaleData::Contains(std::string_view key) const { return FindText(key).has_value(); }

void LocaleData::CheckEntriesInsideBlob() const {
    if (_entries.TextsEnd() <= _blobSize) return;  // the usual case, known without a pass over the entries
    const auto blobSize = static_cast<std::int64_t>(_blobSize);
    for (const auto [key, offset, length] : _entries) {
        if (offset < 0 || length < 0 || offset > blobSize - length)
            throw LocalizationError("Invalid LocaleData. Entry " + std::string(key) + " at " +
                                    std::to_string(offset) + " with length " + std::to_string(length) +
                                    " lies outside the blob of " + std::to_string(blobSize) + " bytes");
    }
}

bool LocaleData::Add(std::string_view key, std::string_view value) {
    std::string decodedKey;
    if (!Utils::Utf8::IsValid(key)) key = decodedKey = Utils::Utf8::Decode(key);
    if (Contains(key)) return false;
    if (_disposed) throw std::logic_error("Cannot access a closed Stream.");
    if (!_growable) throw std::logic_error("Memory stream is not expandable.");
    const std::size_t start = _ownBlob.size();
    if (Utils::Utf8::IsValid(value)) {
        _ownBlob.insert(_ownBlob.end(), reinterpret_cast<const std::uint8_t*>(value.data()),
                        reinterpret_cast<const std::uint8_t*>(value.data()) + value.size());
    } else {
        std::string decoded;
        Utils::Utf8::DecodeAppend(value, decoded);
        _ownBlob.insert(_ownBlob.end(), decoded.begin(), decoded.end());
    }
    const std::size_t length = _ownBlob.size() - start;
    if (length > static_cast<std::size_t>(INT32_MAX)) {
        _ownBlob.resize(start);
        throw ArgumentError("Text too long for a loc file entry");
    }
    _entries.Set(key, static_cast<std::int64_t>(start), static_cast<std::int32_t>(length));
    _blobSize = _ownBlob.size();
    return true;
}

NUVIK_STARTUP_PATH bool LocaleData::TryGetString(std::string_view key, std::string& out) const {
    const std::optional<std::string_view> text = FindText(key);
    if (!text) return false;
    out.clear();
    Utils::Utf8::DecodeAppend(*text, out);
    return true;
}

NUVIK_STARTUP_PATH std::string LocaleData::GetString(std::string_view key) const {
    const std::optional<std::string_view> text = FindText(key);
    if (!text) return std::string(key);
    if (Utils::Utf8::IsValid(*text)) return std::string(*text);
    return Utils::Utf8::Decode(*text);
}

std::vector<std::string> LocaleData::GetKeys() const {
    EnsureWalked();
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (const EntryMap::View entry : _entries) keys.emplace_back(entry.key);
    return keys;
}

std::vector<std::pair<std::string, std::string>> LocaleData::GetAllStrings() const {
    EnsureWalked();
    std::vector<std::pair<std::string, std::string>> all;
    all.reserve(_entries.size());
    for (const EntryMap::View entry : _entries) all.emplace_back(entry.key, Utils::Utf8::Decode(Text(entry)));
    return all;
}

std::string LocaleData::OutputEntries() const {
    EnsureWalked();
    std::string out;
    for (const EntryMap::View entry : _entries) {
        out += entry.key;
        out += " : ";
        Utils::Utf8::DecodeAppend(Text(entry), out);
        out += '\n';
    }
    return out;
}

std::vector<std::uint8_t> LocaleData::GetBytes() const {
    // A reader sizes the blob as the sum of the entries' lengths. That holds for every table built by Add
    // and for every table read back, except one read with a repeated key (the replaced entry's bytes
    // stay in the blob): its texts are then written back to back so the block reads back consistently.
    EnsureWalked();
    std::int64_t lengths = 0;
    for (const EntryMap::View entry : _entries) lengths += entry.length;
    const bool compact = lengths != static_cast<std::int64_t>(_blobSize);

    ByteWriter writer;
    writer.Reserve(_blobSize + _entries.size() * 24 + 16);
    writer.WriteInt32(static_cast<std::int32_t>(_entries.size()));
    std::int64_t offset = 0;
    for (const EntryMap::View entry : _entries) {
        writer.WriteString(entry.key);
        writer.WriteInt64(compact ? offset : entry.offset);
        writer.WriteInt32(entry.length);
        offset += entry.length;
    }
    if (compact) {
        for (const EntryMap::View entry : _entries) writer.WriteBytes(Text(entry));
    } else {
        writer.WriteBytes(std::span<const std::uint8_t>(Blob(), _blobSize));
    }
    writer.WriteString(SANITY_CHECK);
    return writer.TakeBytes();
}

void LocaleData::Dispose() {
    _entries = EntryMap();
    _stored.reset();
    _file = {};
    _ownBlob.clear();
    _ownBlob.shrink_to_fit();
    _owner.reset();
    _viewedBlob = nullptr;
    _blobSize = 0;
    _growable = false;
    _disposed = true;
}

}  // namespace Nuvik::Localization::Data
