// A loc file: locale switching and writing.
#include "localization/data/LocFile.h"

#include <fstream>
#include <iostream>

#include "localization/data/Constants.h"
#include "localization/data/Errors.h"
#include "localization/data/LocFileUtils.h"
#include "localization/data/StringBytesArrayUtils.h"
#include "localization/logging/Log.h"
#include "localization/utils/PathUtils.h"
#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization::Data {

namespace {

// The code a locale's directory entry gets: its own code while the code's written form (cut to the
// version 2 field) still names the culture the locale was read as, otherwise the culture's name. A
// version 1 code has one byte more, and cut it can name another culture (zh-HANS-CN8, read as
// zh-HANS-XX, would come back as zh-HANS-CN). Every culture name fits the field.
std::string WrittenCode(const std::string& code, const CultureDefinition& culture) {
    const std::vector<std::uint8_t> field =
        StringBytesArrayUtils::ToByteArrayFixedSize(LocaleDefinition::CurrentCodeLength, code);
    // Cultures are compared, not texts, so a code spelled differently from the culture's name is
    // kept as long as it reads back as the same culture.
    if (CultureDefinition(StringBytesArrayUtils::FromBytes(field)) == culture) return code;
    return culture.Name();
}

}  // namespace

NUVIK_STARTUP_PATH LocFile::LocFile() = default;

LocFile::~LocFile() {
    // The map owns the locale and is destroyed only after this body, so the pointer is still valid
    // here.
    if (_currentLocale) _currentLocale->UnloadData();
}

const CultureDefinition& LocFile::CurrentCulture() const {
    return _currentLocale ? _currentLocale->Culture() : CultureDefinition::UnknownCulture();
}

Locale& LocFile::GetOrCreateLocale(const CultureDefinition& culture) {
    // An existing locale is returned untouched and the header's count stays as it is.
    if (std::unique_ptr<Locale>* found = _localeMap.Find(culture)) return **found;
    auto locale = std::make_unique<Locale>();
    locale->SetData(std::make_unique<LocaleData>());
    locale->SetDefinition(LocaleDefinition{culture.Name(), 0});
    // The map holds the locale by pointer, so the reference returned is to the heap object and not
    // to a slot in the map.
    Locale& added = *_localeMap.InsertOrAssign(culture, std::move(locale));
    ++_header.LocalesCount;
    return added;
}

Locale& LocFile::CreateAndAddNewLocale(std::string_view code) { return GetOrCreateLocale(CultureDefinition(code)); }

NUVIK_STARTUP_PATH void LocFile::LoadLocale(std::string_view formattedLocaleCode, bool unloadPrevious) {
    // A code always yields a culture, so this overload never takes the path that only unloads.
    LoadLocale(std::optional<CultureDefinition>(CultureDefinition(formattedLocaleCode)), unloadPrevious);
}

NUVIK_STARTUP_PATH void LocFile::LoadLocale(const std::optional<CultureDefinition>& culture, bool unloadPrevious) {
    // With no locale current, CurrentCulture is UnknownCulture, so asking for that culture also
    // ends here.
    if (culture && *culture == CurrentCulture()) return;
    // The previous locale is released before the new one is looked up. If the file lacks the new
    // culture, nothing is current afterwards; with unloadPrevious false the previous locale stays
    // current.
    if (unloadPrevious && _currentLocale) {
        _currentLocale->UnloadData();
        _currentLocale = nullptr;
    }
    if (!culture) return;
    std::unique_ptr<Locale>* found = _localeMap.Find(*culture);
    if (!found) {
        std::cout << "Locale not found for " << culture->Name() << std::endl;
        return;
    }
    _currentLocale = found->get();
    // A table kept by an earlier switch without unloading is used again, with no second read.
    if (_currentLocale->Data()) return;
    // Sources are tried in the order memory, mapping, path. The first two try the stored index and
    // walk the block when it gives nothing; a bare path always walks.
    if (_bytes) {
        std::unique_ptr<LocaleData> indexed = ReadThroughStoredIndex(*_bytes, _bytes);
        _currentLocale->SetData(indexed ? std::move(indexed) : LocaleDataUtils::ReadFrom(_bytes, _currentLocale->Definition()));
    } else if (_mapped) {
        std::unique_ptr<LocaleData> indexed = ReadThroughStoredIndex(_mapped->Bytes(), _mapped);
        _currentLocale->SetData(indexed ? std::move(indexed) : LocaleDataUtils::ReadFrom(_mapped, _currentLocale->Definition()));
    } else if (!_filePath.empty()) {
        _currentLocale->SetData(LocaleDataUtils::ReadFrom(_filePath, _currentLocale->Definition()));
    } else {
        throw LocalizationError("Please specify a source to load locale from");
    }
}

NUVIK_STARTUP_PATH std::unique_ptr<LocaleData> LocFile::ReadThroughStoredIndex(std::span<const std::uint8_t> file,
                                                             const std::shared_ptr<const void>& owner) {
    // Both kinds of index failure share one flag, so a file with several bad blocks gives a single
    // warning.
    const auto logOnce = [this](const std::string& message) {
        if (_indexFailureLogged) return;
        _indexFailureLogged = true;
        Logging::Log::Warning("Loc file " + (_filePath.empty() ? std::string("in memory") : _filePath) + ": " + message +
                              "; its locales are read without it");
    };
    // The index is opened at the first load and its state remembered. SetBytes and SetMappedFile
    // set it back to Unchecked, because the index belongs to the old bytes.
    if (_index == IndexState::Unchecked) {
        switch (StoredIndex::Open(file, _storedIndex)) {
        case StoredIndex::Found::None: _index = IndexState::None; break;
        case StoredIndex::Found::Valid: _index = IndexState::Valid; break;
        case StoredIndex::Found::Invalid:
            _index = IndexState::Invalid;
            logOnce("the stored index is damaged or does not match the file");
            break;
        }
    }
    // _storedIndex is dereferenced only below this check, in the Valid state.
    if (_index != IndexState::Valid) return nullptr;
    const std::int64_t blockOffset = _currentLocale->Definition().Offset;
    bool failed = false;
    const std::optional<StoredTable> table = _storedIndex->TableFor(blockOffset, failed);
    // No table without failed set is not a fault and stays silent. Either way only this block
    // falls back: the state remains Valid, so other locales still go through the index.
    if (!table) {
        if (failed) logOnce("the stored index of the block at " + std::to_string(blockOffset) + " does not match it");
        return nullptr;
    }
    return std::make_unique<LocaleData>(*table, owner, file, blockOffset);
}

void LocFile::Dispose() {
    if (!_currentLocale) return;
    _currentLocale->UnloadData();
    // The map and the sources are kept, so a later LoadLocale can make a locale current again.
    _currentLocale = nullptr;
}

NUVIK_STARTUP_PATH std::string LocFile::GetString(std::string_view key) const {
    // Having a current locale is not enough, since its table may have been unloaded.
    if (_currentLocale && _currentLocale->Data()) return _currentLocale->Data()->GetString(key);
    return std::string(key);
}

std::vector<std::string> LocFile::GetKeys() const {
    if (_currentLocale && _currentLocale->Data()) return _currentLocale->Data()->GetKeys();
    return {};
}

void LocFile::UpgradeVersion() {
    _header.Version = Constants::CURRENT_VERSION;
    _header.VersionTag = std::string(Constants::CURRENT_VERSION_TAG);
}

ByteBuffer LocFile::ToBytes(const SaveOptions& options) {
    ByteBuffer bytes = ToBytes();
    // The index is added to the finished plain bytes, so both forms start from the same output.
    if (options.withIndex) bytes = StoredIndex::Append(bytes);
    return bytes;
}

ByteBuffer LocFile::ToBytes() {
    // Checked before anything changes, so a file that cannot be written is left as it was.
    _localeMap.ForEach([](const CultureDefinition& culture, const std::unique_ptr<Locale>& locale) {
        if (!locale->Data())
            throw LocalizationError("Cannot save locale " + culture.Name() + ": its data is not loaded");
    });
    // The header holds the count as a 16-bit signed value, so 32767 locales is the limit; this
    // also keeps the cast below from overflowing.
    if (_localeMap.size() > static_cast<std::size_t>(INT16_MAX))
        throw LocalizationError("Cannot save " + std::to_string(_localeMap.size()) + " locales in one loc file");

    UpgradeVersion();
    // The header counts the directory entries written, which can be fewer than the count read when the
    // read file named one culture twice.
    _header.LocalesCount = static_cast<std::int16_t>(_localeMap.size());
    ByteWriter writer;
    _header.Write(writer);
    // Directory entries have a fixed size, so the first block's offset is known before any entry
    // is written. If the header took 20 bytes and two entries 30 each, the blocks would start at
    // 80, and a first block of 100 bytes would put the second at 180.
    auto offset = static_cast<std::int64_t>(writer.Bytes().size() +
                                            static_cast<std::size_t>(LocaleDefinition::GetCurrentVersionSize()) *
                                                _localeMap.size());
    std::vector<ByteBuffer> blocks;
    blocks.reserve(_localeMap.size());
    // Entries and blocks are produced in the same pass, so each offset matches its block's place.
    // The blocks are held back because the whole directory comes before them.
    _localeMap.ForEach([&](const CultureDefinition& culture, std::unique_ptr<Locale>& locale) {
        locale->SetDefinition(LocaleDefinition{WrittenCode(locale->Definition().Code, culture), offset});
        blocks.push_back(locale->Data()->GetBytes());
        locale->Definition().Write(writer);
        offset += static_cast<std::int64_t>(blocks.back().size());
    });
    for (const ByteBuffer& block : blocks) writer.WriteBytes(block);
    return writer.TakeBytes();
}

void LocFile::Save(const std::filesystem::path& path) { Save(path, SaveOptions{}); }

void LocFile::Save(const std::filesystem::path& path, const SaveOptions& options) {
    // The bytes are built before the file is opened, because opening truncates it: a locale
    // without its table throws here and leaves an existing file untouched.
    const ByteBuffer bytes = ToBytes(options);
    Utils::PathUtils::CreateFolderIfNeeded(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw LocalizationError("Could not open file '" + path.string() + "' for writing.");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a write error such as a full disk may show only
    // now; the stream is tested afterwards for that reason.
    out.close();
    if (!out) throw LocalizationError("Could not write file '" + path.string() + "'.");
}

}  // namespace Nuvik::Localization::Data
