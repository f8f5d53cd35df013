// The string table and its open-addressing key index.
#include "localization/data/LocaleData.h"

#include <bit>
#include <functional>
#include <stdexcept>

#include "localization/data/BinaryStream.h"
#include "localization/data/Errors.h"
#include "localization/utils/Utf8.h"

namespace Nuvik::Localization::Data {

namespace {

inline std::uint32_t HashOf(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

}  // namespace

void LocaleData::EntryMap::Reserve(std::size_t count) {
    _entries.reserve(count);
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, count * 2));
    if (capacity > _slots.size()) Rehash(capacity);
}

std::size_t LocaleData::EntryMap::SlotOf(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = _slots[i];
        if (slot.index == 0) return i;
        if (slot.hash == hash && _entries[slot.index - 1].Key == key) return i;
    }
}

void LocaleData::EntryMap::Rehash(std::size_t capacity) {
    _slots.assign(capacity, Slot{});
    const std::size_t mask = capacity - 1;
    for (std::size_t e = 0; e < _entries.size(); ++e) {
        const std::uint32_t hash = HashOf(_entries[e].Key);
        std::size_t i = hash & mask;
        while (_slots[i].index != 0) i = (i + 1) & mask;
        _slots[i] = Slot{hash, static_cast<std::uint32_t>(e + 1)};
    }
}

bool LocaleData::EntryMap::Set(LocaleEntry entry) {
    if ((_entries.size() + 1) * 2 > _slots.size()) Rehash(std::bit_ceil(std::max<std::size_t>(16, _slots.size() * 2)));
    const std::uint32_t hash = HashOf(entry.Key);
    const std::size_t slot = SlotOf(entry.Key, hash);
    if (_slots[slot].index != 0) {
        _entries[_slots[slot].index - 1] = std::move(entry);
        return false;
    }
    _entries.push_back(std::move(entry));
    _slots[slot] = Slot{hash, static_cast<std::uint32_t>(_entries.size())};
    return true;
}

const LocaleData::LocaleEntry* LocaleData::EntryMap::Find(std::string_view key) const {
    if (_slots.empty()) return nullptr;
    const std::size_t slot = SlotOf(key, HashOf(key));
    return _slots[slot].index == 0 ? nullptr : &_entries[_slots[slot].index - 1];
}

LocaleData::LocaleData() = default;

LocaleData::LocaleData(EntryMap entries, std::vector<std::uint8_t> blob)
    : _entries(std::move(entries)), _blob(std::move(blob)), _growable(false) {
    const auto blobSize = static_cast<std::int64_t>(_blob.size());
    for (const LocaleEntry& entry : _entries.Entries()) {
        if (entry.Offset < 0 || entry.Length < 0 || entry.Offset > blobSize - entry.Length)
            throw LocalizationError("Invalid LocaleData. Entry " + entry.Key + " at " + std::to_string(entry.Offset) +
                                    " with length " + std::to_string(entry.Length) + " lies outside the blob of " +
                                    std::to_string(blobSize) + " bytes");
    }
}

void LocaleData::Add(std::string_view key, std::string_view value) {
    const std::string cleanKey = Utils::Utf8::Decode(key);
    if (_entries.Find(cleanKey)) return;
    if (_disposed) throw std::logic_error("Cannot access a closed Stream.");
    if (!_growable) throw std::logic_error("Memory stream is not expandable.");
    const std::string text = Utils::Utf8::Decode(value);
    if (text.size() > static_cast<std::size_t>(INT32_MAX) || _blob.size() > static_cast<std::size_t>(INT64_MAX) - text.size())
        throw ArgumentError("Text too long for a loc file entry");
    LocaleEntry entry{cleanKey, static_cast<std::int64_t>(_blob.size()), static_cast<std::int32_t>(text.size())};
    _blob.insert(_blob.end(), text.begin(), text.end());
    _entries.Set(std::move(entry));
}

bool LocaleData::TryGetString(std::string_view key, std::string& out) const {
    const LocaleEntry* entry = _entries.Find(key);
    if (!entry) return false;
    out.clear();
    Utils::Utf8::DecodeAppend(
        std::string_view(reinterpret_cast<const char*>(_blob.data()) + entry->Offset, static_cast<std::size_t>(entry->Length)),
        out);
    return true;
}

std::string LocaleData::GetString(std::string_view key) const {
    std::string text;
    if (!TryGetString(key, text)) text.assign(key);
    return text;
}

std::vector<std::string> LocaleData::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (const LocaleEntry& entry : _entries.Entries()) keys.push_back(entry.Key);
    return keys;
}

std::vector<std::pair<std::string, std::string>> LocaleData::GetAllStrings() const {
    std::vector<std::pair<std::string, std::string>> all;
    all.reserve(_entries.size());
    for (const LocaleEntry& entry : _entries.Entries()) all.emplace_back(entry.Key, GetString(entry.Key));
    return all;
}

std::string LocaleData::OutputEntries() const {
    std::string out;
    for (const LocaleEntry& entry : _entries.Entries()) {
        out += entry.Key;
        out += " : ";
        out += GetString(entry.Key);
        out += '\n';
    }
    return out;
}

std::vector<std::uint8_t> LocaleData::GetBytes() const {
    // A reader sizes the blob as the sum of the entries' lengths. That holds for every table built by Add
    // and for every table read back, except one read with a repeated key (the replaced entry's bytes
    // stay in the blob): its texts are then written back to back so the block reads back consistently.
    std::int64_t lengths = 0;
    for (const LocaleEntry& entry : _entries.Entries()) lengths += entry.Length;
    const bool compact = lengths != static_cast<std::int64_t>(_blob.size());

    ByteWriter writer;
    writer.Reserve(_blob.size() + _entries.size() * 24 + 16);
    writer.WriteInt32(static_cast<std::int32_t>(_entries.size()));
    std::int64_t offset = 0;
    for (const LocaleEntry& entry : _entries.Entries()) {
        writer.WriteString(entry.Key);
        writer.WriteInt64(compact ? offset : entry.Offset);
        writer.WriteInt32(entry.Length);
        offset += entry.Length;
    }
    if (compact) {
        for (const LocaleEntry& entry : _entries.Entries())
            writer.WriteBytes(std::span<const std::uint8_t>(_blob.data() + entry.Offset, static_cast<std::size_t>(entry.Length)));
    } else {
        writer.WriteBytes(_blob);
    }
    writer.WriteString(SANITY_CHECK);
    return writer.TakeBytes();
}

void LocaleData::Dispose() {
    _entries = EntryMap();
    _blob.clear();
    _blob.shrink_to_fit();
    _growable = false;
    _disposed = true;
}

}  // namespace Nuvik::Localization::Data
