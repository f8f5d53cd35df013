// The string table and its open-addressing key index.
#include "localization/data/LocaleData.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "localization/data/BinaryStream.h"
#include "localization/data/Errors.h"
#include "localization/utils/FastHash.h"
#include "localization/utils/Utf8.h"

namespace Nuvik::Localization::Data {

namespace {

constexpr std::size_t MinSlots = 16;  // slots of the smallest index table

}  // namespace

void LocaleData::EntryMap::Reserve(std::size_t count, std::size_t keyBytes) {
    _records.reserve(count);
    _keys.reserve(keyBytes);
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(MinSlots, count * 2));
    if (capacity > _slots.size()) Rehash(capacity);
}

void LocaleData::EntryMap::Rehash(std::size_t capacity) {
    std::vector<std::uint64_t> old = std::move(_slots);
    _slots.assign(capacity, 0);
    const std::size_t mask = capacity - 1;
    for (const std::uint64_t slot : old) {
        if (slot == 0) continue;
        std::size_t i = (slot >> 32) & mask;
        while (_slots[i] != 0) i = (i + 1) & mask;
        _slots[i] = slot;
    }
}

std::ptrdiff_t LocaleData::EntryMap::IndexOf(std::string_view key) const {
    if (_slots.empty()) return -1;
    const std::uint32_t hash = Utils::FastHash(key);
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = _slots[i];
        if (slot == 0) return -1;
        if (static_cast<std::uint32_t>(slot >> 32) == hash) {
            const std::size_t index = static_cast<std::uint32_t>(slot) - 1;
            if (KeyAt(index) == key) return static_cast<std::ptrdiff_t>(index);
        }
    }
}

bool LocaleData::EntryMap::Set(std::string_view key, std::int64_t offset, std::int32_t length) {
    if ((_records.size() + 1) * 2 > _slots.size()) Rehash(std::max(MinSlots, _slots.size() * 2));
    if (_keys.size() + key.size() > UINT32_MAX) throw LocalizationError("Too many key bytes in one locale");
    const std::uint32_t hash = Utils::FastHash(key);
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = hash & mask;
    for (; _slots[i] != 0; i = (i + 1) & mask) {
        if (static_cast<std::uint32_t>(_slots[i] >> 32) != hash) continue;
        const std::size_t index = static_cast<std::uint32_t>(_slots[i]) - 1;
        if (KeyAt(index) != key) continue;
        _records[index].offset = offset;
        _records[index].length = length;
        return false;
    }
    _records.push_back(Record{static_cast<std::uint32_t>(_keys.size()), static_cast<std::uint32_t>(key.size()), offset, length});
    _keys.append(key);
    _slots[i] = (static_cast<std::uint64_t>(hash) << 32) | _records.size();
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
