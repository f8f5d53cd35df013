// The set of loc files loaded at a time, each under a text id: one culture applied to all of them, and
// a map from every key of their current locales to the files that hold it, the file that mapped the
// key last answering for it.
#pragma once

#include <memory>
#include <optional>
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
    bool ApplyCultureToFile(LocFile& locFile);
    void ApplyCulturesToAllRegisteredFiles();
    void SynchKeys(const std::vector<std::string>& previousKeys, LocFile& locFile);
    void MapKeys(const std::vector<std::string>& keys, LocFile& locFile);
    void UnmapKeys(const std::vector<std::string>& keys, LocFile& locFile);
    void DoRegister(std::shared_ptr<LocFile> locFile, const std::string& id);
    void DoUnregister(const std::string& id, bool dispose);

    std::vector<const LocFile*> _registeredFiles;
    Utils::OrderedMap<std::string, std::shared_ptr<LocFile>> _registeredFilesById;
    Utils::OrderedMap<std::string, std::vector<LocFile*>> _keyToFileMap;
    std::optional<CultureDefinition> _culture;
};

}  // namespace Nuvik::Localization::Data
