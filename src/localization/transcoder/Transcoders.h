// Transcoders: build a loc file from translation sources and save it. A file transcoder reads JSON
// files (one file, or every *.json directly in a folder); external-source transcoders take key/value
// dictionaries held in memory; a factory picks the file transcoder from a file's extension.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "localization/culture/CultureDefinition.h"
#include "localization/data/LocFile.h"
#include "localization/data/LocFileUtils.h"

namespace Nuvik::Localization::Transcoder {

using Data::LocFile;
using Path = std::filesystem::path;

enum class FileTranscoderSource : std::int32_t { json = 0 };

std::span<const std::string_view> EnumMemberNames(FileTranscoderSource);

// Something that can save a loc file.
class ITranscoder {
public:
    virtual ~ITranscoder() = default;
    [[nodiscard]] virtual bool IsSupported() const = 0;
    virtual bool ExportData(LocFile* file, const Path& outputPath) = 0;
    [[nodiscard]] virtual bool ValidateSupported() const = 0;
};

// A transcoder whose sources it fetches itself.
class IExternalSourceTranscoder : public virtual ITranscoder {
public:
    virtual bool Transcode(const Path& outputPath) = 0;
};

// A transcoder of source files.
class IFileTranscoder : public virtual ITranscoder {
public:
    [[nodiscard]] virtual FileTranscoderSource Source() const = 0;
    virtual bool Transcode(const Path& inputPath, const Path& outputPath) = 0;
    [[nodiscard]] virtual std::unique_ptr<LocFile> ParseToLocFile(const Path& filePath) = 0;
};

// Saving shared by all transcoders.
class BaseTranscoder : public virtual ITranscoder {
public:
    [[nodiscard]] bool IsSupported() const override { return true; }
    // False for an absent file; otherwise saves it as version 2 (folders created) and returns true.
    bool ExportData(LocFile* file, const Path& outputPath) override;
    [[nodiscard]] bool ValidateSupported() const override { return IsSupported(); }
};

// Fetches a loc file from its source, then saves it.
class ExternalSourceTranscoder : public BaseTranscoder, public IExternalSourceTranscoder {
public:
    bool Transcode(const Path& outputPath) override;
    [[nodiscard]] virtual std::unique_ptr<LocFile> FetchAndParseLocFile() = 0;
};

// Parses source files into a loc file, then saves it.
class FileTranscoder : public BaseTranscoder, public IFileTranscoder {
public:
    [[nodiscard]] virtual std::unique_ptr<LocFile> ParseDirectoryToLocFile(const Path& directoryPath) = 0;
    bool Transcode(const Path& inputPath, const Path& outputPath) override;
};

// JSON translation sources, one file per culture named after it (en-US.json).
class JsonTranscoder : public FileTranscoder {
public:
    [[nodiscard]] bool IsSupported() const override { return true; }
    [[nodiscard]] FileTranscoderSource Source() const override { return FileTranscoderSource::json; }
    // One locale: the file's culture and members.
    [[nodiscard]] std::unique_ptr<LocFile> ParseToLocFile(const Path& filePath) override;
    // One locale per *.json directly in the folder, taken in byte order of the names so builds are
    // reproducible. Two files of equal cultures are an error.
    [[nodiscard]] std::unique_ptr<LocFile> ParseDirectoryToLocFile(const Path& directoryPath) override;
    void TranscodeDirectory(const Path& path, const Path& destinationFile);
    // The members of one source file; `culture` receives the culture parsed from the file name.
    [[nodiscard]] static Data::KeyValuePairs GetDictionaryFromFile(const Path& fileInfo, Culture::CultureDefinition& culture);
    // The string table of one source file, its members added as they are read; `culture` receives the
    // culture parsed from the file name. Errors name the file.
    [[nodiscard]] static std::unique_ptr<Data::LocaleData> TableFromFile(const Path& filePath,
                                                                       Culture::CultureDefinition& culture);
    // The *.json files directly in the folder, in byte order of their names.
    [[nodiscard]] static std::vector<Path> ListSources(const Path& directoryPath);
};

// Key/value pairs held in memory, by culture.
class KeyValuePairsByCultureTranscoder : public ExternalSourceTranscoder {
public:
    KeyValuePairsByCultureTranscoder() = default;
    explicit KeyValuePairsByCultureTranscoder(Data::KeyValueByCulture pairs) : _pairs(std::move(pairs)) {}

    [[nodiscard]] const std::optional<Data::KeyValueByCulture>& KeyValuePairsByCulture() const { return _pairs; }
    void SetKeyValuePairsByCulture(std::optional<Data::KeyValueByCulture> value) { _pairs = std::move(value); }
    // No file while no pairs are set.
    [[nodiscard]] std::unique_ptr<LocFile> FetchAndParseLocFile() override;

private:
    std::optional<Data::KeyValueByCulture> _pairs;
};

// Key/value pairs held in memory, by culture text (later texts of an equal culture replace earlier ones).
class KeyValuePairsByLocaleTranscoder : public KeyValuePairsByCultureTranscoder {
public:
    explicit KeyValuePairsByLocaleTranscoder(const Data::KeyValueByLocale& keyValuePairsByLocales);
};

// Picks a file transcoder.
class FileTranscoderFactory {
public:
    // By the path's extension, case ignored; an unknown one fails with "<ext> is not a supported file
    // extention".
    [[nodiscard]] static std::unique_ptr<IFileTranscoder> GetTranscoder(const Path& path);
    [[nodiscard]] static std::unique_ptr<IFileTranscoder> GetTranscoderBySource(FileTranscoderSource source);
};

}  // namespace Nuvik::Localization::Transcoder
