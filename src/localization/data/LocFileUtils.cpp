// Opening loc files and reading their locale blocks.
#include "localization/data/LocFileUtils.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>

#include "localization/data/Errors.h"
#include "localization/data/MappedFile.h"
#include "localization/utils/StartupPath.h"
#include "localization/utils/Utf8.h"

namespace Nuvik::Localization::Data {

namespace {

// Smallest size of one entry of a data block: a one-byte key length, Offset and Length.
constexpr std::uint64_t MinEntrySize = 1 + 8 + 4;  // bytes

}  // namespace

bool LocFileUtils::IsVersionSupported(std::int16_t version, const std::optional<std::string>&) { return version > 0; }

namespace {

// Reads the header and the locale directory into `file`; no locale block is read.
NUVIK_STARTUP_PATH void ReadDirectory(ByteReader& stream, LocFile& file) {
    file.SetHeader(LocFileHeader::FromReader(stream));
    const LocFileHeader& header = file.Header();
    if (!LocFileUtils::IsVersionSupported(header.Version, header.VersionTag))
        throw LocalizationError("Loc file version " + std::to_string(header.Version) + " " +
                                header.VersionTag.value_or("") + " is not supported. Please re-import.");
    // A negative count would open as a file of no locales, and saving it would drop every translation.
    if (header.LocalesCount < 0)
        throw LocalizationError("Invalid LocFileHeader. Locales count " + std::to_string(header.LocalesCount) +
                                " is negative");
    // Room for the entries the bytes left can hold, so that the map is not regrown entry by entry and a
    // count no file could hold reserves nothing of its size.
    const auto entrySize =
        static_cast<std::uint64_t>(LocaleDefinition::GetCodeLength(header.Version) +
                                   LocaleDefinition::GetCodePaddingLength(header.Version) + 8);
    file.GetLocaleMap().Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(
        static_cast<std::uint64_t>(header.LocalesCount), stream.Remaining() / entrySize)));
    for (int i = 0; i < header.LocalesCount; ++i) {
        auto locale = std::make_unique<Locale>();
        locale->SetDefinition(LocaleDefinition::FromReader(stream, header.Version));
        const CultureDefinition culture = locale->Culture();
        file.GetLocaleMap().InsertOrAssign(culture, std::move(locale));
    }
}

}  // namespace

// The readers below make the file themselves and fill it (no factory call on the start-up path).
NUVIK_STARTUP_PATH std::unique_ptr<LocFile> LocFileUtils::ReadFrom(const std::string& path) {
    std::shared_ptr<const MappedFile> mapped = MappedFile::Open(path);
    ByteReader reader(mapped->Bytes());
    auto file = std::make_unique<LocFile>();
    file->SetFilePath(path);
    file->SetMappedFile(std::move(mapped));
    ReadDirectory(reader, *file);
    return file;
}

std::unique_ptr<LocFile> LocFileUtils::ReadFrom(SharedBytes bytes) {
    if (!bytes) throw ArgumentNullError("bytes");
    if (bytes->empty()) throw ArgumentError("Buffer lenght must not be 0");
    ByteReader reader(*bytes);
    auto file = std::make_unique<LocFile>();
    file->SetBytes(std::move(bytes));
    ReadDirectory(reader, *file);
    return file;
}

std::unique_ptr<LocFile> LocFileUtils::ReadFrom(ByteReader& stream,
                                                const LocFileFactory& locFactoryFunction) {
    std::unique_ptr<LocFile> file = locFactoryFunction();
    ReadDirectory(stream, *file);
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

// Reads entry fields from memory with the checks and errors of ByteReader, keeping the position in a
// local pointer for the walk over every entry of a block.
class MemoryCursor {
public:
    explicit MemoryCursor(std::span<const std::uint8_t> bytes)
        : _start(bytes.data()), _position(bytes.data()), _end(bytes.data() + bytes.size()) {}

    [[nodiscard]] std::size_t Consumed() const { return static_cast<std::size_t>(_position - _start); }
    [[nodiscard]] std::size_t ReadStringLength() {
        if (_position != _end && *_position < 0x80) {  // one-byte lengths, the usual case
            const std::size_t length = *_position++;
            if (length > Left()) throw EndOfStreamError();
            return length;
        }
        ByteReader reader(std::span<const std::uint8_t>(_position, Left()));
        const std::size_t length = reader.ReadStringLength();
        _position += reader.Position();
        return length;
    }
    [[nodiscard]] std::string_view ReadView(std::size_t count) {
        if (count > Left()) throw EndOfStreamError();
        const auto* start = reinterpret_cast<const char*>(_position);
        _position += count;
        return {start, count};
    }
    [[nodiscard]] std::int64_t ReadInt64() { return Read<std::int64_t>(); }
    [[nodiscard]] std::int32_t ReadInt32() { return Read<std::int32_t>(); }

private:
    [[nodiscard]] std::size_t Left() const { return static_cast<std::size_t>(_end - _position); }
    template <typename T>
    T Read() {  // little-endian, as ByteReader asserts of the host
        if (sizeof(T) > Left()) throw EndOfStreamError();
        T value;
        std::memcpy(&value, _position, sizeof(T));
        _position += sizeof(T);
        return value;
    }

    const std::uint8_t* _start;
    const std::uint8_t* _position;
    const std::uint8_t* _end;
};

// Reads `count` entries into `entries` and returns the sum of their lengths, checking every field. Keys
// are decoded as UTF-8 (ill-formed bytes become U+FFFD) and copied; a view of a file reader's window
// lasts only until its next read, so it is copied at once.
template <typename Reader>
std::int64_t ReadEntries(Reader& reader, std::int32_t count, LocaleData::EntryMap& entries) {
    constexpr bool viewsLast = std::is_same_v<Reader, MemoryCursor>;
    std::int64_t blobSize = 0;
    std::string copy;  // a decoded key, or a key out of a file reader's window
    for (std::int32_t i = 0; i < count; ++i) {
        std::string_view key = reader.ReadView(reader.ReadStringLength());
        if (!Utils::Utf8::IsAscii(key) && !Utils::Utf8::IsValid(key)) {
            copy.clear();
            Utils::Utf8::DecodeAppend(key, copy);
            key = copy;
        } else if constexpr (!viewsLast) {
            key = copy.assign(key);
        }
        const std::int64_t offset = reader.ReadInt64();
        const std::int32_t length = reader.ReadInt32();
        if (length < 0)
            throw LocalizationError("Invalid LocaleData. Entry " + std::string(key) + " has the negative length " +
                                    std::to_string(length));
        blobSize += length;
        entries.Set(key, offset, length);
    }
    return blobSize;
}

// Reads a data block; its keys and texts are kept as views of the stream's bytes when `owner` keeps them
// alive (the stream is then over memory).
std::unique_ptr<LocaleData> ReadBlock(ByteReader& stream, const LocaleDefinition& definition,
                                      const std::shared_ptr<const void>& owner) {
    stream.Seek(definition.Offset);
    const std::int32_t count = stream.ReadInt32();
    if (count < 0) throw LocalizationError("Invalid LocaleData. Entry count " + std::to_string(count) + " is negative");
    // Every entry takes at least MinEntrySize bytes: a count the bytes left cannot hold is a truncated
    // or corrupted block, refused before anything of that size is reserved.
    if (static_cast<std::uint64_t>(count) > stream.Remaining() / MinEntrySize) throw EndOfStreamError();

    // Over shared bytes the usual block is indexed in place in one pass; any other block, and any block
    // the fast pass declines, is read field by field.
    const bool inPlace = owner && stream.IsMemory();
    LocaleData::EntryMap entries;
    std::uint64_t lengths = 0;
    std::size_t consumed = 0;
    std::int64_t blobSize = 0;
    if (inPlace && entries.TryIndexInPlace(stream.UnreadMemory(), static_cast<std::size_t>(count), consumed, lengths)) {
        stream.Skip(consumed);
        blobSize = static_cast<std::int64_t>(lengths);
    } else {
        entries.Reserve(static_cast<std::size_t>(count), static_cast<std::size_t>(count) * 16);
        if (stream.IsMemory()) {
            MemoryCursor cursor(stream.UnreadMemory());
            blobSize = ReadEntries(cursor, count, entries);
            stream.Skip(cursor.Consumed());
        } else {
            blobSize = ReadEntries(stream, count, entries);
        }
    }
    if (static_cast<std::uint64_t>(blobSize) > stream.Remaining()) throw EndOfStreamError();
    const std::uint8_t* const blobStart = stream.UnreadMemory().data();
    std::vector<std::uint8_t> blob;
    if (inPlace) stream.Skip(static_cast<std::uint64_t>(blobSize));
    else blob = stream.ReadBytes(static_cast<std::uint64_t>(blobSize));
    const std::string sanity = stream.ReadString();
    if (sanity != LocaleData::SANITY_CHECK)
        throw LocalizationError("Invalid LocaleData. Sanity check read " + sanity + " does not match expected value of " +
                                std::string(LocaleData::SANITY_CHECK));
    if (inPlace)
        return std::make_unique<LocaleData>(std::move(entries), owner,
                                            std::span<const std::uint8_t>(blobStart, static_cast<std::size_t>(blobSize)));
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

std::unique_ptr<LocaleData> LocaleDataUtils::ReadFrom(const std::shared_ptr<const MappedFile>& file,
                                                      const LocaleDefinition& definition) {
    if (!file) throw ArgumentNullError("file");
    ByteReader reader(file->Bytes());
    return ReadBlock(reader, definition, file);
}

std::unique_ptr<LocaleData> LocaleDataUtils::ReadFrom(std::span<const std::uint8_t> file,
                                                      const std::shared_ptr<const void>& owner,
                                                      const LocaleDefinition& definition) {
    if (!owner) throw ArgumentNullError("owner");
    ByteReader reader(file);
    return ReadBlock(reader, definition, owner);
}

std::unique_ptr<LocaleData> LocaleDataUtils::ReadFrom(const std::string& path, const LocaleDefinition& definition) {
    return ReadFrom(MappedFile::Open(path), definition);
}

}  // namespace Nuvik::Localization::Data
