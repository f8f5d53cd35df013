// A loc file: header, the locales by culture in directory order, and the current locale whose strings
// are served. Opened files read a locale's table only when it becomes current.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/culture/CultureDefinition.h"
#include "localization/data/LocFileHeader.h"
#include "localization/data/Locale.h"
#include "localization/data/MappedFile.h"
#include "localization/data/StoredIndex.h"
#include "localization/utils/OrderedMap.h"

namespace Nuvik::Localization::Data {

using LocaleMap = Utils::OrderedMap<CultureDefinition, std::unique_ptr<Locale>>;

// How a loc file is written.
struct SaveOptions {
    // Writes a key index after the directory and each block's table after its block, so that a reader
    // loads a locale without walking its entries (readers that do not know it seek to each block by the
    // directory's offsets and never read there). Without it the bytes are the plain format.
    bool withIndex = false;
};

// One loc file, opened or being built.
class LocFile {
public:
    LocFile();
    virtual ~LocFile();
    LocFile(const LocFile&) = delete;
    LocFile& operator=(const LocFile&) = delete;

    [[nodiscard]] const std::string& FilePath() const { return _filePath; }
    void SetFilePath(std::string path) { _filePath = std::move(path); }
    // The file's bytes when opened from memory; preferred over FilePath for reading locale blocks.
    [[nodiscard]] const SharedBytes& Bytes() const { return _bytes; }
    void SetBytes(SharedBytes bytes) {
        _bytes = std::move(bytes);
        _index = IndexState::Unchecked;
    }
    // The file mapped from FilePath when opened from a path; preferred over the path itself.
    [[nodiscard]] const std::shared_ptr<const MappedFile>& Mapped() const { return _mapped; }
    void SetMappedFile(std::shared_ptr<const MappedFile> mapped) {
        _mapped = std::move(mapped);
        _index = IndexState::Unchecked;
    }
    [[nodiscard]] LocFileHeader& Header() { return _header; }
    [[nodiscard]] const LocFileHeader& Header() const { return _header; }
    void SetHeader(LocFileHeader header) { _header = std::move(header); }

    [[nodiscard]] Locale* CurrentLocale() const { return _currentLocale; }
    [[nodiscard]] LocaleMap& GetLocaleMap() { return _localeMap; }
    [[nodiscard]] const LocaleMap& GetLocaleMap() const { return _localeMap; }
    // The current locale's culture, UnknownCulture when none is current.
    [[nodiscard]] const CultureDefinition& CurrentCulture() const;
    [[nodiscard]] std::string CurrentLocaleCode() const { return CurrentCulture().Name(); }

    // The locale of an equal culture, or a new empty one (Definition (Name, 0); LocalesCount + 1).
    Locale& GetOrCreateLocale(const CultureDefinition& culture);
    Locale& CreateAndAddNewLocale(std::string_view code);

    // Makes the culture's locale current, reading its table when needed. An absent culture only unloads.
    // A culture the file lacks prints "Locale not found for <name>" on standard output.
    void LoadLocale(const std::optional<CultureDefinition>& culture, bool unloadPrevious);
    void LoadLocale(std::string_view formattedLocaleCode, bool unloadPrevious);

    // Releases the current locale's table and leaves no locale current.
    virtual void Dispose();
    // The current locale's text of `key`; the key itself when missing or when nothing is current.
    [[nodiscard]] virtual std::string GetString(std::string_view key) const;
    // The current locale's keys; empty when nothing is current.
    [[nodiscard]] virtual std::vector<std::string> GetKeys() const;
    // Writes the file as version 2 (folders created). Every locale must hold its table.
    virtual void Save(const std::filesystem::path& path);
    void Save(const std::filesystem::path& path, const SaveOptions& options);
    virtual void UpgradeVersion();

    // The bytes Save writes: upgrades the version, sets LocalesCount to the number of locales and gives
    // each directory entry a code that reads back as the locale's culture.
    [[nodiscard]] ByteBuffer ToBytes();
    [[nodiscard]] ByteBuffer ToBytes(const SaveOptions& options);

private:
    enum class IndexState { Unchecked, None, Valid, Invalid };

    // The current locale's table read through the file's stored index, or null when the file has none or
    // it does not hold for this block (logged once per file), so the block is walked.
    [[nodiscard]] std::unique_ptr<LocaleData> ReadThroughStoredIndex(std::span<const std::uint8_t> file,
                                                                     const std::shared_ptr<const void>& owner);

    std::string _filePath;
    SharedBytes _bytes;
    std::shared_ptr<const MappedFile> _mapped;
    LocFileHeader _header;
    Locale* _currentLocale = nullptr;
    LocaleMap _localeMap;
    IndexState _index = IndexState::Unchecked;
    std::optional<StoredIndex> _storedIndex;
    bool _indexFailureLogged = false;
};

}  // namespace Nuvik::Localization::Data
