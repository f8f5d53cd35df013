// Opening loc files and reading their locale blocks.
#include "localization/data/LocFileUtils.h"

#include <algorithm>

#include "localization/data/Errors.h"
#include "localization/utils/Utf8.h"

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

namespace {

// Reads a data block; its texts are kept as a view of `source` when the stream is over those bytes.
std::unique_ptr<LocaleData> ReadBlock(ByteReader& stream, const LocaleDefinition& definition, const SharedBytes& source) {
    stream.Seek(definition.Offset);
    const std::int32_t count = stream.ReadInt32();
    if (count < 0) throw LocalizationError("Invalid LocaleData. Entry count " + std::to_string(count) + " is negative");
    // Every entry takes at least MinEntrySize bytes: a count the bytes left cannot hold is a truncated
    // or corrupted block, refused before anything of that size is reserved.
    if (static_cast<std::uint64_t>(count) > stream.Remaining() / MinEntrySize) throw EndOfStreamError();

    LocaleData::EntryMap entries;
    entries.Reserve(static_cast<std::size_t>(count), static_cast<std::size_t>(count) * 16);
    std::int64_t blobSize = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // The key is decoded as UTF-8 (ill-formed bytes become U+FFFD). A view of a file reader's window
        // lasts only until the next read, so it is copied there; in memory it is used in place.
        std::string_view key = stream.ReadView(stream.ReadStringLength());
        std::string owned;
        if (!Utils::Utf8::IsAscii(key) && !Utils::Utf8::IsValid(key)) owned = Utils::Utf8::Decode(key);
        else if (!stream.IsMemory()) owned.assign(key);
        if (!owned.empty()) key = owned;
        const std::int64_t offset = stream.ReadInt64();
        const std::int32_t length = stream.ReadInt32();
        if (length < 0)
            throw LocalizationError("Invalid LocaleData. Entry " + std::string(key) + " has the negative length " +
                                    std::to_string(length));
        blobSize += length;
        entries.Set(key, offset, length);
    }
    if (static_cast<std::uint64_t>(blobSize) > stream.Remaining()) throw EndOfStreamError();
    const std::uint64_t blobStart = stream.Position();
    std::vector<std::uint8_t> blob;
    if (source && stream.IsMemory()) stream.Skip(static_cast<std::uint64_t>(blobSize));
    else blob = stream.ReadBytes(static_cast<std::uint64_t>(blobSize));
    const std::string sanity = stream.ReadString();
    if (sanity != LocaleData::SANITY_CHECK)
        throw LocalizationError("Invalid LocaleData. Sanity check read " + sanity + " does not match expected value of " +
                                std::string(LocaleData::SANITY_CHECK));
    if (source && stream.IsMemory())
        return std::make_unique<LocaleData>(std::move(entries), source, static_cast<std::size_t>(blobStart),
                                            static_cast<std::size_t>(blobSize));
    return std::make_unique<LocaleData>(std::move(entries), std::move(blob));
}

}  // namespace

std::unique_ptr<LocaleData> LocaleDataUtils::ReadFromStream(ByteReader& stream, const LocaleDefinition& definition) {
    return ReadBlock(stream, definition, nullptr);
}

std::unique_ptr<LocaleData> LocaleDataUtils::ReadFrom(const SharedBytes& bytes, const LocaleDefinition& definition) {
    if (!bytes) throw ArgumentNullError("bytes");
    ByteReader reader(*bytes);
    return ReadBlock(reader, definition, bytes);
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
