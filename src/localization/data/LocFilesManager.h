// The set of loc files loaded at a time, each under a text id: one culture applied to all of them, and
// for every key of their current locales the files that hold it, the file that mapped the key last
// answering for it. A key held by one file only is found in that file's own table: only keys that
// several files hold get a list of their holders, so registering a file or switching its culture
// costs nothing per key unless another file holds keys too (or someone listens to EntriesChanged).
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localization/culture/CultureDefinition.h"
#include "localization/data/LocFile.h"
#include "localization/data/LocalizationEvent.h"
#include "localization/utils/OrderedMap.h"

namespace Nuvik::Localization::Data {

// Registered loc files and the key lookups across them.
class LocFilesManager {
public:
    LocFilesManager() = default;
    virtual ~LocFilesManager() = default;
    LocFilesManager(const LocFilesManager&) = delete;
    LocFilesManager& operator=(const LocFilesManager&) = delete;

    EntriesChangedEvent EntriesChanged;
    LocaleChangedEvent LocaleChanged;
    FileRegisteredEvent FileRegistered;
    FileUnregisteredEvent FileUnregistered;

    // Absent until first set.
    [[nodiscard]] virtual const std::optional<CultureDefinition>& Culture() const { return _culture; }
    // A different culture is applied to every file (their key changes reported), then LocaleChanged.
    virtual void SetCulture(const std::optional<CultureDefinition>& value);
    // The answering file's text, or the key itself when no file holds it.
    [[nodiscard]] virtual std::string GetString(std::string_view key) const;
    // Ignores an absent file, an empty id and an id in use; the same file under a second id is an error.
    virtual void Register(std::shared_ptr<LocFile> locFile, const std::string& id);
    [[nodiscard]] virtual bool IsRegistered(std::string_view id) const;
    virtual void Unregister(const LocFile* locFile, bool dispose);
    virtual void Unregister(const std::string& id, bool dispose);
    // Every mapped key once: file by file in registration order, each file's keys in its table's order.
    [[nodiscard]] virtual std::vector<std::string> GetAllRegisteredKeys() const;
    // Every mapped key with the answering file's text.
    [[nodiscard]] virtual std::vector<std::pair<std::string, std::string>> GetAllRegisteredEntries() const;
    // The file's own texts of its current locale; empty for an unknown id.
    [[nodiscard]] virtual std::vector<std::pair<std::string, std::string>> GetAllRegisteredEntries(
        std::string_view locFileId) const;
    [[nodiscard]] virtual std::vector<std::string> GetAllRegisteredFileIds() const;
    // Every culture of every registered file, each once, in order of first appearance.
    [[nodiscard]] virtual std::vector<CultureDefinition> GetAllRegisteredCultureDefinitions() const;
    // Unregisters and disposes every file; the culture stays.
    virtual void UnregisterAll();

    // The registered file under `id`, or null.
    [[nodiscard]] std::shared_ptr<LocFile> GetFile(std::string_view id) const;

private:
    // A registered file and the table of its current locale whose keys it maps, as last synchronised.
    struct Holder {
        LocFile* file = nullptr;
        const LocaleData* table = nullptr;  // null while it maps nothing
        // Keys of `table` it does not map: those of a locale that was already current when the file was
        // registered (registering maps nothing then) and that its later locales kept. Usually absent.
        std::unique_ptr<std::set<std::string, std::less<>>> unmapped;
    };

    bool ApplyCultureToFile(LocFile& locFile);
    void ApplyCulturesToAllRegisteredFiles();
    // Maps the keys `current` has and `previous` lacks, then unmaps those `previous` has and `current`
    // lacks; keys of both keep their place. `current` becomes the holder's table.
    void SynchKeys(Holder& holder, const LocaleData* previous, const LocaleData* current);
    // Puts the holder first for each key another file maps too; reports the keys.
    void MapKeys(Holder& holder, const std::vector<std::string_view>& keys);
    // The holder's table while it is still its file's current one (never a released table), or null.
    [[nodiscard]] static const LocaleData* MappedTable(const Holder& holder);
    [[nodiscard]] static bool Maps(const Holder& holder, std::string_view key);
    // The one file other than `except` that maps `key` (a key of a single holder), or null.
    [[nodiscard]] LocFile* OtherHolder(const LocFile* except, std::string_view key) const;
    [[nodiscard]] bool AnyOtherHolderMaps(const LocFile* except) const;
    [[nodiscard]] Holder* HolderOf(const LocFile* file);
    void DoRegister(std::shared_ptr<LocFile> locFile, const std::string& id);
    void DoUnregister(const std::string& id, bool dispose);

    std::vector<Holder> _holders;  // every registered file once, in registration order
    Utils::OrderedMap<std::string, std::shared_ptr<LocFile>> _registeredFilesById;
    // Keys mapped by two files or more: their holders, the answering one first.
    Utils::OrderedMap<std::string, std::vector<LocFile*>> _sharedKeys;
    std::optional<CultureDefinition> _culture;
};

}  // namespace Nuvik::Localization::Data
