// Opening loc files and reading their locale blocks.
#include "localization/data/LocFileUtils.h"

#include <algorithm>

#include "localization/data/Errors.h"

namespace Nuvik::Localization::Data {

namespace {

// Smallest size of one entry of a data block: a one-byte key length, Offset and Length.
constexpr std::uint64_t MinEntrySize = 1 + 8 + 4;  // bytes

}  // namespace

bool LocFileUtils::IsVersionSupported(std::int16_t version, const std::optional<std::string>&) { return version > 0; }

std::unique_ptr<LocFile> LocFileUtils::ReadFrom(const std::string& path) {
    ByteReader reader(path);
    return ReadFrom(reader, [&path] {
        auto file = std::make_unique<LocFile>();
        file->SetFilePath(path);
        return file;
    });
}

std::unique_ptr<LocFile> LocFileUtils::ReadFrom(SharedBytes bytes) {
    if (!bytes) throw ArgumentNullError("bytes");
    if (bytes->empty()) throw ArgumentError("Buffer lenght must not be 0");
    ByteReader reader(*bytes);
    return ReadFrom(reader, [&bytes] {
        auto file = std::make_unique<LocFile>();
        file->SetBytes(bytes);
        return file;
    });
}

std::unique_ptr<LocFile> LocFileUtils::ReadFrom(ByteReader& stream, const LocFileFactory& locFactoryFunction) {
    std::unique_ptr<LocFile> file = locFactoryFunction();
    file->SetHeader(LocFileHeader::FromReader(stream));
    const LocFileHeader& header = file->Header();
    if (!IsVersionSupported(header.Version, header.VersionTag))
        throw LocalizationError("Loc file version " + std::to_string(header.Version) + " " +
                                header.VersionTag.value_or("") + " is not supported. Please re-import.");
    for (int i = 0; i < header.LocalesCount; ++i) {
        auto locale = std::make_unique<Locale>();
        locale->SetDefinition(LocaleDefinition::FromReader(stream, header.Version));
        const CultureDefinition culture = locale->Culture();
        file->GetLocaleMap().InsertOrAssign(culture, std::move(locale));
    }
    return file;
}

std::unique_ptr<LocFile> LocFileUtils::FromKeyValueByCultureDictionary(const KeyValueByCulture* localesDictionary) {
    if (!localesDictionary) return nullptr;
    auto file = std::make_unique<LocFile>();
    localesDictionary->ForEach([&](const CultureDefinition& culture, const KeyValuePairs& pairs) {
        file->GetOrCreateLocale(culture).SetData(LocaleDataUtils::FromKeyValueDictionary(pairs));
    });
    return file;
}

KeyValueByCulture LocFileUtils::ChangeKeyToCultureDefinition(const KeyValueByLocale& localesDictionary) {
    KeyValueByCulture byCulture;
    for (const auto& [text, pairs] : localesDictionary) byCulture.InsertOrAssign(CultureDefinition(text), pairs);
    return byCulture;
}

std::unique_ptr<LocFile> LocFileUtils::FromKeyValueByLocaleDictionary(const KeyValueByLocale& localesDictionary) {
    const KeyValueByCulture byCulture = ChangeKeyToCultureDefinition(localesDictionary);
    return FromKeyValueByCultureDictionary(&byCulture);
}

void LocFileUtils::SaveToDisk(LocFile* data, const std::filesystem::path& path) {
    if (!data) throw ArgumentNullError("data");
    data->Save(path);
}

std::unique_ptr<LocaleData> LocaleDataUtils::FromKeyValueDictionary(const KeyValuePairs& keyValuePairs) {
    auto data = std::make_unique<LocaleData>();
    for (const auto& [key, value] : keyValuePairs) data->Add(key, value);
    return data;
}

std::unique_ptr<LocaleData> LocaleDataUtils::ReadFromStream(ByteReader& stream, const LocaleDefinition& definition) {
    stream.Seek(definition.Offset);
    const std::int32_t count = stream.ReadInt32();
    if (count < 0) throw LocalizationError("Invalid LocaleData. Entry count " + std::to_string(count) + " is negative");
    // Every entry takes at least MinEntrySize bytes: a count the bytes left cannot hold is a truncated
    // or corrupted block, refused before anything of that size is reserved.
    if (static_cast<std::uint64_t>(count) > stream.Remaining() / MinEntrySize) throw EndOfStreamError();

    LocaleData::EntryMap entries;
    entries.Reserve(static_cast<std::size_t>(count));
    std::int64_t blobSize = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        LocaleData::LocaleEntry entry;
        entry.Key = stream.ReadString();
        entry.Offset = stream.ReadInt64();
        entry.Length = stream.ReadInt32();
        if (entry.Length < 0)
            throw LocalizationError("Invalid LocaleData. Entry " + entry.Key + " has the negative length " +
                                    std::to_string(entry.Length));
        blobSize += entry.Length;
        entries.Set(std::move(entry));
    }
    if (static_cast<std::uint64_t>(blobSize) > stream.Remaining()) throw EndOfStreamError();
    std::vector<std::uint8_t> blob = stream.ReadBytes(static_cast<std::uint64_t>(blobSize));
    const std::string sanity = stream.ReadString();
    if (sanity != LocaleData::SANITY_CHECK)
        throw LocalizationError("Invalid LocaleData. Sanity check read " + sanity + " does not match expected value of " +
                                std::string(LocaleData::SANITY_CHECK));
    return std::make_unique<LocaleData>(std::move(entries), std::move(blob));
}

std::unique_ptr<LocaleData> LocaleDataUtils::ReadFrom(const ByteBuffer& bytes, const LocaleDefinition& definition) {
    ByteReader reader(bytes);
    return ReadFromStream(reader, definition);
}

std::unique_ptr<LocaleData> LocaleDataUtils::ReadFrom(const std::string& path, const LocaleDefinition& definition) {
    ByteReader reader(path);
    return ReadFromStream(reader, definition);
}

}  // namespace Nuvik::Localization::Data
