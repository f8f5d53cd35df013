// The transcoders and their factory.
#include "localization/transcoder/Transcoders.h"

#include <algorithm>

#include "localization/data/Errors.h"
#include "localization/transcoder/JsonSource.h"
#include "localization/utils/EnumUtils.h"

namespace Nuvik::Localization::Transcoder {

// Builds a LocFile from translation sources and saves it. File transcoders parse JSON from disk
// and external-source transcoders convert dictionaries in memory; both then hand the result to
// ExportData. Each JSON file becomes one LocaleData table, which is moved into the locale named by
// the file's stem. An absent LocFile makes Transcode return false, while sources that cannot be
// read or parsed end in exceptions.
std::span<const std::string_view> EnumMemberNames(FileTranscoderSource) {
    // Static because the returned span only points into this array.
    static constexpr std::string_view Names[] = {"json"};
    return Names;
}

bool BaseTranscoder::ExportData(LocFile* file, const Path& outputPath) {
    // Lets a fetch that found nothing return null without its caller having to check. The file is
    // only borrowed; the caller keeps ownership.
    if (!file) return false;
    file->Save(outputPath);
    return true;
}

bool ExternalSourceTranscoder::Transcode(const Path& outputPath) {
    // Asked before fetching, so an unsupported transcoder never touches its source.
    if (!ValidateSupported()) return false;
    const std::unique_ptr<LocFile> file = FetchAndParseLocFile();
    return ExportData(file.get(), outputPath);
}

bool FileTranscoder::Transcode(const Path& inputPath, const Path& outputPath) {
    const std::unique_ptr<LocFile> file = ParseToLocFile(inputPath);
    return ExportData(file.get(), outputPath);
}

Data::KeyValuePairs JsonTranscoder::GetDictionaryFromFile(const Path& fileInfo, Culture::CultureDefinition& culture) {
    // Read outside the try block because ReadFileText's errors already carry the path; only parse
    // errors need the file name added.
    const std::string text = JsonSource::ReadFileText(fileInfo.string());
    culture = Culture::CultureDefinition(fileInfo.stem().string());
    try {
        return JsonSource::Read(text);
    } catch (const LocalizationError& error) {
        throw LocalizationError(fileInfo.filename().string() + ": " + error.what());
    }
}

std::unique_ptr<Data::LocaleData> JsonTranscoder::TableFromFile(const Path& filePath, Culture::CultureDefinition& culture) {
    const std::string text = JsonSource::ReadFileText(filePath.string());
    // "en-US.json" gives the culture text "en-US". The culture is assigned before parsing, so the
    // caller's value changes even if parsing then throws.
    culture = Culture::CultureDefinition(filePath.stem().string());
    auto table = std::make_unique<Data::LocaleData>();
    try {
        JsonSource::ReadInto(text, *table);
    } catch (const LocalizationError& error) {
        // A repeated member in de.json reads: de.json: Member "title" is repeated. The partly
        // filled table is freed as the exception leaves.
        throw LocalizationError(filePath.filename().string() + ": " + error.what());
    }
    return table;
}

std::unique_ptr<LocFile> JsonTranscoder::ParseToLocFile(const Path& filePath) {
    // Only a starting value for the out parameter; TableFromFile overwrites it.
    Culture::CultureDefinition culture = Culture::CultureDefinition::UnknownCulture();
    std::unique_ptr<Data::LocaleData> table = TableFromFile(filePath, culture);
    auto file = std::make_unique<LocFile>();
    file->GetOrCreateLocale(culture).SetData(std::move(table));
    return file;
}

std::vector<Path> JsonTranscoder::ListSources(const Path& directoryPath) {
    std::error_code error;
    // The error_code overload returns false for a missing path instead of throwing, so callers get
    // a LocalizationError.
    if (!std::filesystem::is_directory(directoryPath, error))
        throw LocalizationError("Could not find a part of the path '" + directoryPath.string() + "'.");
    std::vector<Path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directoryPath)) {
        // The comparison is case-sensitive, so "fr.JSON" is skipped, as is a subfolder named
        // "old.json".
        if (entry.path().extension() == ".json" && !entry.is_directory()) files.push_back(entry.path());
    }
    // Directory iteration has no specified order. Byte order puts "en-US.json" before "en.json",
    // because '-' sorts below '.'.
    std::sort(files.begin(), files.end(),
              [](const Path& a, const Path& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

// A folder without sources gives a file with no locales, not null, so TranscodeDirectory still
// saves it.
std::unique_ptr<LocFile> JsonTranscoder::ParseDirectoryToLocFile(const Path& directoryPath) {
    // Each source goes straight into its locale's table: the members are never held as pairs of strings.
    auto file = std::make_unique<LocFile>();
    for (const Path& source : ListSources(directoryPath)) {
        Culture::CultureDefinition culture = Culture::CultureDefinition::UnknownCulture();
        std::unique_ptr<Data::LocaleData> table = TableFromFile(source, culture);
        // Must come before GetOrCreateLocale, which would itself add the culture. File names in a
        // folder differ, but two can still parse to equal cultures.
        if (file->GetLocaleMap().Contains(culture))
            throw ArgumentError("An item with the same key has already been added. Key: " + culture.Name());
        file->GetOrCreateLocale(culture).SetData(std::move(table));
    }
    return file;
}

void JsonTranscoder::TranscodeDirectory(const Path& path, const Path& destinationFile) {
    const std::unique_ptr<LocFile> file = ParseDirectoryToLocFile(path);
    ExportData(file.get(), destinationFile);
}

std::unique_ptr<LocFile> KeyValuePairsByCultureTranscoder::FetchAndParseLocFile() {
    // Unset pairs give null, so Transcode returns false; a dictionary that is set but empty is
    // still converted.
    if (!_pairs) return nullptr;
    return Data::LocFileUtils::FromKeyValueByCultureDictionary(&*_pairs);
}

KeyValuePairsByLocaleTranscoder::KeyValuePairsByLocaleTranscoder(const Data::KeyValueByLocale& keyValuePairsByLocales)
    : KeyValuePairsByCultureTranscoder(Data::LocFileUtils::ChangeKeyToCultureDefinition(keyValuePairsByLocales)) {}

std::unique_ptr<IFileTranscoder> FileTranscoderFactory::GetTranscoder(const Path& path) {
    std::string extension = path.extension().string();
    // "texts.JSON" yields "JSON", which matches json because the parse ignores case.
    std::erase(extension, '.');
    FileTranscoderSource source{};
    if (!Utils::EnumUtils::TryParse(extension, true, source))
        throw ArgumentError(extension + " is not a supported file extention");
    return GetTranscoderBySource(source);
}

std::unique_ptr<IFileTranscoder> FileTranscoderFactory::GetTranscoderBySource(FileTranscoderSource source) {
    if (source == FileTranscoderSource::json) return std::make_unique<JsonTranscoder>();
    // A new source needs a branch here as well as its enum name, or GetTranscoder would return
    // null for an extension it accepts.
    return nullptr;
}

}  // namespace Nuvik::Localization::Transcoder
