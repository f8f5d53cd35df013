// The string table and its open-addressing key index.
#include "localization/data/LocaleData.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "localization/data/BinaryStream.h"
#include "localization/data/Errors.h"
#include "localization/utils/Utf8.h"

namespace Nuvik::Localization::Data {

namespace {

constexpr std::size_t MinGroups = 2;      // groups of the smallest index table
constexpr std::size_t GroupSlots = 8;     // slots per group
constexpr std::size_t MinKeyBlock = 256;  // bytes of the smallest block of copied keys
constexpr std::uint64_t EveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t HighBits = 0x8080808080808080ULL;  // the high bit of every byte
constexpr std::uint64_t FreeGroup = HighBits;              // control word of a group of free slots

template <typename T>
T Load(const char* p) {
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

// A hash of a key read in words, without a loop over single bytes: fixed-size (overlapping) loads take
// keys of up to 16 bytes in one fold, longer keys 16 bytes per fold.
std::uint64_t KeyHash(std::string_view key) {
    constexpr std::uint64_t Seed = 0xA0761D6478BD642FULL;  // odd constants with mixed bits
    constexpr std::uint64_t Salt = 0xE7037ED1A0B428DBULL;
    const char* p = key.data();
    std::size_t n = key.size();
    std::uint64_t seed = Seed ^ n;
    std::uint64_t a = 0, b = 0;
    if (n > 16) {
        for (; n > 16; n -= 16, p += 16) seed = Fold(Load<std::uint64_t>(p) ^ Salt, Load<std::uint64_t>(p + 8) ^ seed);
        a = Load<std::uint64_t>(p + n - 16);
        b = Load<std::uint64_t>(p + n - 8);
    } else if (n >= 8) {
        a = Load<std::uint64_t>(p);
        b = Load<std::uint64_t>(p + n - 8);
    } else if (n >= 4) {
        a = Load<std::uint32_t>(p);
        b = Load<std::uint32_t>(p + n - 4);
    } else if (n > 0) {
        a = (std::uint64_t{static_cast<unsigned char>(p[0])} << 16) |
            (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) | static_cast<unsigned char>(p[n - 1]);
    }
    return Fold(a ^ Salt, b ^ seed);
}

// The hash's low 7 bits tag a slot; the bits above choose the first group.
std::uint64_t TagOf(std::uint64_t hash) { return hash & 0x7F; }
std::size_t FirstGroup(std::uint64_t hash, std::size_t mask) { return static_cast<std::size_t>(hash >> 7) & mask; }

// The high bit of each byte of `control` that may hold `tag` (a byte just above a match can show up
// too, so candidates are confirmed by their keys); free slots never match.
std::uint64_t Candidates(std::uint64_t control, std::uint64_t tag) {
    const std::uint64_t diff = control ^ (tag * EveryByte);
    return (diff - EveryByte) & ~diff & HighBits;
}

std::size_t SlotOf(std::uint64_t bits) { return static_cast<std::size_t>(std::countr_zero(bits)) / 8; }

}  // namespace

LocaleData::EntryMap::EntryMap(const EntryMap& other) {
    std::size_t keyBytes = 0;
    for (const Record& record : other._records) keyBytes += record.keyLength;
    Reserve(other.size(), keyBytes);
    for (const Record& record : other._records) Set({record.key, record.keyLength}, record.offset, record.length);
}

LocaleData::EntryMap& LocaleData::EntryMap::operator=(const EntryMap& other) {
    if (this != &other) *this = EntryMap(other);
    return *this;
}

void LocaleData::EntryMap::Reserve(std::size_t count, std::size_t keyBytes) {
    _records.reserve(count);
    const std::size_t room = _keyBlocks.empty() ? 0 : _keyBlocks.back().capacity - _keyBlocks.back().used;
    if (keyBytes > room) AddKeyBlock(keyBytes);
    const std::size_t groups = std::bit_ceil(std::max(MinGroups, (count * 2 + GroupSlots - 1) / GroupSlots));
    if (groups > _groups.size()) Rehash(groups);
}

void LocaleData::EntryMap::AddKeyBlock(std::size_t capacity) {
    _keyBlocks.push_back(KeyBlock{std::make_unique_for_overwrite<char[]>(capacity), 0, capacity});
}

const char* LocaleData::EntryMap::CopyKey(std::string_view key) {
    if (key.empty()) return "";
    if (_keyBlocks.empty() || _keyBlocks.back().capacity - _keyBlocks.back().used < key.size()) {
        const std::size_t last = _keyBlocks.empty() ? 0 : _keyBlocks.back().capacity;
        AddKeyBlock(std::max({MinKeyBlock, key.size(), last * 2}));
    }
    KeyBlock& block = _keyBlocks.back();
    char* copy = block.bytes.get() + block.used;
    std::memcpy(copy, key.data(), key.size());
    block.used += key.size();
    return copy;
}

void LocaleData::EntryMap::Rehash(std::size_t groups) {
    _groups.assign(groups, Group{});
    for (Group& group : _groups) group.control = FreeGroup;
    for (std::size_t i = 0; i < _records.size(); ++i)
        Place(KeyHash(KeyAt(i)), static_cast<std::uint32_t>(i));
}

void LocaleData::EntryMap::Place(std::uint64_t hash, std::uint32_t index) {
    const std::size_t mask = _groups.size() - 1;
    for (std::size_t g = FirstGroup(hash, mask);; g = (g + 1) & mask) {
        Group& group = _groups[g];
        if (const std::uint64_t free = group.control & HighBits) {
            const std::size_t slot = SlotOf(free);
            group.control ^= (0x80 ^ TagOf(hash)) << (slot * 8);
            group.records[slot] = index;
            return;
        }
    }
}

std::ptrdiff_t LocaleData::EntryMap::IndexOf(std::string_view key) const {
    if (_groups.empty()) return -1;
    const std::uint64_t hash = KeyHash(key);
    const std::size_t mask = _groups.size() - 1;
    for (std::size_t g = FirstGroup(hash, mask);; g = (g + 1) & mask) {
        const Group& group = _groups[g];
        for (std::uint64_t c = Candidates(group.control, TagOf(hash)); c != 0; c &= c - 1) {
            const std::uint32_t index = group.records[SlotOf(c)];
            if (KeyAt(index) == key) return static_cast<std::ptrdiff_t>(index);
        }
        if (group.control & HighBits) return -1;  // a free slot ends the probe sequence
    }
}

bool LocaleData::EntryMap::Insert(std::string_view key, std::int64_t offset, std::int32_t length, bool copyKey) {
    if ((_records.size() + 1) * 2 > _groups.size() * GroupSlots) Rehash(std::max(MinGroups, _groups.size() * 2));
    if (key.size() > UINT32_MAX - _keyBytes) throw LocalizationError("Too many key bytes in one locale");
    // Negative values make the bound unusable; the exact check then looks at every entry.
    const std::uint64_t end = offset < 0 || length < 0 ? UINT64_MAX
                                                       : static_cast<std::uint64_t>(offset) + static_cast<std::uint32_t>(length);
    _textsEnd = std::max(_textsEnd, end);
    const std::uint64_t hash = KeyHash(key);
    const std::size_t mask = _groups.size() - 1;
    std::size_t g = FirstGroup(hash, mask);
    std::uint64_t free = 0;
    for (;; g = (g + 1) & mask) {
        const Group& group = _groups[g];
        for (std::uint64_t c = Candidates(group.control, TagOf(hash)); c != 0; c &= c - 1) {
            Record& record = _records[group.records[SlotOf(c)]];
            if (std::string_view(record.key, record.keyLength) != key) continue;
            record.offset = offset;
            record.length = length;
            return false;
        }
        free = group.control & HighBits;
        if (free != 0) break;
    }
    // The record first, so a failed allocation leaves the index as it was.
    _records.push_back(Record{copyKey ? CopyKey(key) : key.data(), static_cast<std::uint32_t>(key.size()), length, offset});
    _keyBytes += key.size();
    Group& group = _groups[g];
    const std::size_t slot = SlotOf(free);
    group.control ^= (0x80 ^ TagOf(hash)) << (slot * 8);
    group.records[slot] = static_cast<std::uint32_t>(_records.size() - 1);
    return true;
}

LocaleData::LocaleData() = default;

LocaleData::LocaleData(EntryMap entries, std::vector<std::uint8_t> blob)
    : _entries(std::move(entries)), _ownBlob(std::move(blob)), _blobSize(_ownBlob.size()), _growable(false) {
    CheckEntriesInsideBlob();
}

LocaleData::LocaleData(EntryMap entries, SharedBytes source, std::size_t blobOffset, std::size_t blobSize)
    : _entries(std::move(entries)), _source(std::move(source)), _blobOffset(blobOffset), _blobSize(blobSize), _growable(false) {
    if (!_source || blobOffset > _source->size() || blobSize > _source->size() - blobOffset) throw EndOfStreamError();
    CheckEntriesInsideBlob();
}

void LocaleData::CheckEntriesInsideBlob() const {
    if (_entries.TextsEnd() <= _blobSize) return;  // the usual case, known without a pass over the entries
    const auto blobSize = static_cast<std::int64_t>(_blobSize);
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const std::int64_t offset = _entries.OffsetAt(i);
        const std::int32_t length = _entries.LengthAt(i);
        if (offset < 0 || length < 0 || offset > blobSize - length)
            throw LocalizationError("Invalid LocaleData. Entry " + std::string(_entries.KeyAt(i)) + " at " +
                                    std::to_string(offset) + " with length " + std::to_string(length) +
                                    " lies outside the blob of " + std::to_string(blobSize) + " bytes");
    }
}

void LocaleData::Add(std::string_view key, std::string_view value) {
    const std::string cleanKey = Utils::Utf8::Decode(key);
    if (_entries.IndexOf(cleanKey) >= 0) return;
    if (_disposed) throw std::logic_error("Cannot access a closed Stream.");
    if (!_growable) throw std::logic_error("Memory stream is not expandable.");
    const std::string text = Utils::Utf8::Decode(value);
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) throw ArgumentError("Text too long for a loc file entry");
    _entries.Set(cleanKey, static_cast<std::int64_t>(_ownBlob.size()), static_cast<std::int32_t>(text.size()));
    _ownBlob.insert(_ownBlob.end(), text.begin(), text.end());
    _blobSize = _ownBlob.size();
}

bool LocaleData::TryGetString(std::string_view key, std::string& out) const {
    const std::ptrdiff_t index = _entries.IndexOf(key);
    if (index < 0) return false;
    out.clear();
    Utils::Utf8::DecodeAppend(TextAt(static_cast<std::size_t>(index)), out);
    return true;
}

std::string LocaleData::GetString(std::string_view key) const {
    const std::ptrdiff_t index = _entries.IndexOf(key);
    if (index < 0) return std::string(key);
    const std::string_view bytes = TextAt(static_cast<std::size_t>(index));
    if (Utils::Utf8::IsValid(bytes)) return std::string(bytes);
    return Utils::Utf8::Decode(bytes);
}

std::vector<std::string> LocaleData::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (std::size_t i = 0; i < _entries.size(); ++i) keys.emplace_back(_entries.KeyAt(i));
    return keys;
}

std::vector<std::pair<std::string, std::string>> LocaleData::GetAllStrings() const {
    std::vector<std::pair<std::string, std::string>> all;
    all.reserve(_entries.size());
    for (std::size_t i = 0; i < _entries.size(); ++i) all.emplace_back(_entries.KeyAt(i), Utils::Utf8::Decode(TextAt(i)));
    return all;
}

std::string LocaleData::OutputEntries() const {
    std::string out;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        out += _entries.KeyAt(i);
        out += " : ";
        Utils::Utf8::DecodeAppend(TextAt(i), out);
        out += '\n';
    }
    return out;
}

std::vector<std::uint8_t> LocaleData::GetBytes() const {
    // A reader sizes the blob as the sum of the entries' lengths. That holds for every table built by Add
    // and for every table read back, except one read with a repeated key (the replaced entry's bytes
    // stay in the blob): its texts are then written back to back so the block reads back consistently.
    std::int64_t lengths = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) lengths += _entries.LengthAt(i);
    const bool compact = lengths != static_cast<std::int64_t>(_blobSize);

    ByteWriter writer;
    writer.Reserve(_blobSize + _entries.size() * 24 + 16);
    writer.WriteInt32(static_cast<std::int32_t>(_entries.size()));
    std::int64_t offset = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        writer.WriteString(_entries.KeyAt(i));
        writer.WriteInt64(compact ? offset : _entries.OffsetAt(i));
        writer.WriteInt32(_entries.LengthAt(i));
        offset += _entries.LengthAt(i);
    }
    if (compact) {
        for (std::size_t i = 0; i < _entries.size(); ++i) writer.WriteBytes(TextAt(i));
    } else {
        writer.WriteBytes(std::span<const std::uint8_t>(Blob(), _blobSize));
    }
    writer.WriteString(SANITY_CHECK);
    return writer.TakeBytes();
}

void LocaleData::Dispose() {
    _entries = EntryMap();
    _ownBlob.clear();
    _ownBlob.shrink_to_fit();
    _source.reset();
    _blobOffset = _blobSize = 0;
    _growable = false;
    _disposed = true;
}

}  // namespace Nuvik::Localization::Data
