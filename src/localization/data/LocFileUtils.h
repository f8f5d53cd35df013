// Opening loc files, building them from key/value dictionaries and reading locale data blocks.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "localization/culture/CultureDefinition.h"
#include "localization/data/BinaryStream.h"
#include "localization/data/LocFile.h"
#include "localization/data/LocaleData.h"

namespace Nuvik::Localization::Data {

// Key -> text pairs in their order; a repeated key keeps its first text when added to a table.
using KeyValuePairs = std::vector<std::pair<std::string, std::string>>;
// Culture -> pairs, in insertion order.
using KeyValueByCulture = Utils::OrderedMap<CultureDefinition, KeyValuePairs>;
// Culture text -> pairs, in order (texts may name equal cultures).
using KeyValueByLocale = std::vector<std::pair<std::string, KeyValuePairs>>;
using LocFileFactory = std::function<std::unique_ptr<LocFile>()>;

// Reading and building whole loc files.
class LocFileUtils {
public:
    // True exactly for a positive version; the tag is not examined.
    [[nodiscard]] static bool IsVersionSupported(std::int16_t version, const std::optional<std::string>& versionTag);
    // Opens the file at `path`, mapped into memory (see MappedFile): only the header and the directory are
    // read; a locale's block is read in place when it becomes current, and nothing else of the file is.
    [[nodiscard]] static std::unique_ptr<LocFile> ReadFrom(const std::string& path);
    // Opens a file held in memory; its blocks are read from `bytes` later.
    [[nodiscard]] static std::unique_ptr<LocFile> ReadFrom(SharedBytes bytes);
    [[nodiscard]] static std::unique_ptr<LocFile> ReadFrom(ByteReader& stream, const LocFileFactory& locFactoryFunction);
    // A built file: one locale per culture in map order, each holding its table; Version 0 until saved.
    [[nodiscard]] static std::unique_ptr<LocFile> FromKeyValueByCultureDictionary(const KeyValueByCulture* localesDictionary);
    // Parses the culture texts; a later text naming an equal culture replaces the earlier one's pairs.
    [[nodiscard]] static KeyValueByCulture ChangeKeyToCultureDefinition(const KeyValueByLocale& localesDictionary);
    [[nodiscard]] static std::unique_ptr<LocFile> FromKeyValueByLocaleDictionary(const KeyValueByLocale& localesDictionary);
    static void SaveToDisk(LocFile* data, const std::filesystem::path& path);
};

// Reading and building locale tables.
class LocaleDataUtils {
public:
    [[nodiscard]] static std::unique_ptr<LocaleData> FromKeyValueDictionary(const KeyValuePairs& keyValuePairs);
    // Reads the data block at `definition.Offset`; fails on a truncated block or a bad sanity marker.
    [[nodiscard]] static std::unique_ptr<LocaleData> ReadFromStream(ByteReader& stream, const LocaleDefinition& definition);
    [[nodiscard]] static std::unique_ptr<LocaleData> ReadFrom(const ByteBuffer& bytes, const LocaleDefinition& definition);
    // The same over shared bytes: the table's texts stay in `bytes`, nothing is copied.
    [[nodiscard]] static std::unique_ptr<LocaleData> ReadFrom(const SharedBytes& bytes, const LocaleDefinition& definition);
    // The same over a mapped file, which the table keeps.
    [[nodiscard]] static std::unique_ptr<LocaleData> ReadFrom(const std::shared_ptr<const MappedFile>& file,
                                                              const LocaleDefinition& definition);
    // The same over any bytes of a whole file that `owner` keeps alive and unchanged.
    [[nodiscard]] static std::unique_ptr<LocaleData> ReadFrom(std::span<const std::uint8_t> file,
                                                              const std::shared_ptr<const void>& owner,
                                                              const LocaleDefinition& definition);
    // The block of the file at `path`, mapped for the table.
    [[nodiscard]] static std::unique_ptr<LocaleData> ReadFrom(const std::string& path, const LocaleDefinition& definition);
};

}  // namespace Nuvik::Localization::Data
