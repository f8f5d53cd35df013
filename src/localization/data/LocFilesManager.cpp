// Registration, culture application and key mapping across loc files.
#include "localization/data/LocFilesManager.h"

#include <algorithm>
#include <unordered_set>

#include "localization/data/Errors.h"

namespace Nuvik::Localization::Data {

void LocFilesManager::SetCulture(const std::optional<CultureDefinition>& value) {
    if (value == _culture) return;
    _culture = value;
    ApplyCulturesToAllRegisteredFiles();
    if (_culture) LocaleChanged.Raise(*_culture);
}

std::string LocFilesManager::GetString(std::string_view key) const {
    const std::vector<LocFile*>* files = _keyToFileMap.Find(key);
    if (!files) return std::string(key);
    return files->front()->GetString(key);
}

void LocFilesManager::Register(std::shared_ptr<LocFile> locFile, const std::string& id) {
    if (!locFile || id.empty() || IsRegistered(id)) return;
    if (std::find(_registeredFiles.begin(), _registeredFiles.end(), locFile.get()) != _registeredFiles.end())
        throw ArgumentError("Registering the same Loc file under different ids is not supported");
    DoRegister(std::move(locFile), id);
    FileRegistered.Raise(id);
}

bool LocFilesManager::IsRegistered(std::string_view id) const {
    return !id.empty() && _registeredFilesById.Contains(id);
}

void LocFilesManager::Unregister(const LocFile* locFile, bool dispose) {
    std::optional<std::string> found;
    _registeredFilesById.ForEach([&](const std::string& id, const std::shared_ptr<LocFile>& file) {
        if (!found && file.get() == locFile) found = id;
    });
    if (found) DoUnregister(*found, dispose);
}

void LocFilesManager::Unregister(const std::string& id, bool dispose) {
    if (IsRegistered(id)) DoUnregister(id, dispose);
}

std::vector<std::string> LocFilesManager::GetAllRegisteredKeys() const { return _keyToFileMap.Keys(); }

std::vector<std::pair<std::string, std::string>> LocFilesManager::GetAllRegisteredEntries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(_keyToFileMap.size());
    _keyToFileMap.ForEach([&](const std::string& key, const std::vector<LocFile*>& files) {
        entries.emplace_back(key, files.front()->GetString(key));
    });
    return entries;
}

std::vector<std::pair<std::string, std::string>> LocFilesManager::GetAllRegisteredEntries(
    std::string_view locFileId) const {
    const std::shared_ptr<LocFile> file = GetFile(locFileId);
    std::vector<std::pair<std::string, std::string>> entries;
    if (!file) return entries;
    for (std::string& key : file->GetKeys()) {
        std::string text = file->GetString(key);
        entries.emplace_back(std::move(key), std::move(text));
    }
    return entries;
}

std::vector<std::string> LocFilesManager::GetAllRegisteredFileIds() const { return _registeredFilesById.Keys(); }

std::vector<CultureDefinition> LocFilesManager::GetAllRegisteredCultureDefinitions() const {
    std::vector<CultureDefinition> cultures;
    std::unordered_set<CultureDefinition> seen;
    _registeredFilesById.ForEach([&](const std::string&, const std::shared_ptr<LocFile>& file) {
        file->GetLocaleMap().ForEach([&](const CultureDefinition& culture, const std::unique_ptr<Locale>&) {
            if (seen.insert(culture).second) cultures.push_back(culture);
        });
    });
    return cultures;
}

void LocFilesManager::UnregisterAll() {
    for (const std::string& id : _registeredFilesById.Keys()) Unregister(id, true);
    _keyToFileMap.Clear();
}

std::shared_ptr<LocFile> LocFilesManager::GetFile(std::string_view id) const {
    const std::shared_ptr<LocFile>* file = _registeredFilesById.Find(id);
    return file ? *file : nullptr;
}

bool LocFilesManager::ApplyCultureToFile(LocFile& locFile) {
    if (locFile.CurrentLocale() && _culture && locFile.CurrentCulture() == *_culture) return false;
    const std::vector<std::string> previousKeys = locFile.GetKeys();
    // Keys are synchronised even when the new locale fails to load, so the map never keeps keys of a
    // locale whose table was released.
    try {
        locFile.LoadLocale(_culture, true);
    } catch (...) {
        SynchKeys(previousKeys, locFile);
        throw;
    }
    SynchKeys(previousKeys, locFile);
    return true;
}

void LocFilesManager::ApplyCulturesToAllRegisteredFiles() {
    std::vector<LocFile*> files;
    _registeredFilesById.ForEach(
        [&](const std::string&, const std::shared_ptr<LocFile>& file) { files.push_back(file.get()); });
    for (LocFile* file : files) ApplyCultureToFile(*file);
}

void LocFilesManager::SynchKeys(const std::vector<std::string>& previousKeys, LocFile& locFile) {
    const std::vector<std::string> newKeys = locFile.GetKeys();
    const std::unordered_set<std::string_view> before(previousKeys.begin(), previousKeys.end());
    const std::unordered_set<std::string_view> after(newKeys.begin(), newKeys.end());
    std::vector<std::string> removed;
    std::vector<std::string> added;
    for (const std::string& key : previousKeys)
        if (!after.contains(key)) removed.push_back(key);
    for (const std::string& key : newKeys)
        if (!before.contains(key)) added.push_back(key);
    MapKeys(added, locFile);
    UnmapKeys(removed, locFile);
}

void LocFilesManager::MapKeys(const std::vector<std::string>& keys, LocFile& locFile) {
    std::vector<std::string> noted;
    std::unordered_set<std::string_view> seen;
    for (const std::string& key : keys) {
        if (key.empty()) continue;
        std::vector<LocFile*>& files = _keyToFileMap.GetOrAdd(key);
        files.insert(files.begin(), &locFile);
        if (seen.insert(key).second) noted.push_back(key);
    }
    if (!noted.empty()) EntriesChanged.Raise(noted);
}

void LocFilesManager::UnmapKeys(const std::vector<std::string>& keys, LocFile& locFile) {
    std::vector<std::string> noted;
    std::unordered_set<std::string_view> seen;
    for (const std::string& key : keys) {
        if (key.empty()) continue;
        std::vector<LocFile*>* files = _keyToFileMap.Find(key);
        if (!files) continue;
        const auto it = std::find(files->begin(), files->end(), &locFile);
        if (it == files->end()) continue;
        const bool wasAnswering = it == files->begin();
        files->erase(it);
        if (files->empty()) _keyToFileMap.Erase(key);
        if (wasAnswering && seen.insert(key).second) noted.push_back(key);
    }
    if (!noted.empty()) EntriesChanged.Raise(noted);
}

void LocFilesManager::DoRegister(std::shared_ptr<LocFile> locFile, const std::string& id) {
    LocFile& file = *locFile;
    _registeredFiles.push_back(locFile.get());
    _registeredFilesById.InsertOrAssign(id, std::move(locFile));
    ApplyCultureToFile(file);
}

void LocFilesManager::DoUnregister(const std::string& id, bool dispose) {
    const std::shared_ptr<LocFile> file = GetFile(id);
    UnmapKeys(file->GetKeys(), *file);
    if (dispose) file->Dispose();
    _registeredFilesById.Erase(id);
    std::erase(_registeredFiles, file.get());
    FileUnregistered.Raise(id);
}

}  // namespace Nuvik::Localization::Data
