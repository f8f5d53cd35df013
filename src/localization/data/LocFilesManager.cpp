// Registration, culture application and key mapping across loc files.
#include "localization/data/LocFilesManager.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "localization/data/Errors.h"
#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization::Data {

namespace {

// The keys as the argument of EntriesChanged.
std::vector<std::string> Copies(const std::vector<std::string_view>& keys) { return {keys.begin(), keys.end()}; }

}  // namespace

NUVIK_STARTUP_PATH void LocFilesManager::SetCulture(const std::optional<CultureDefinition>& value) {
    if (value == _culture) return;
    _culture = value;
    ApplyCulturesToAllRegisteredFiles();
    if (_culture) LocaleChanged.Raise(*_culture);
}

NUVIK_STARTUP_PATH const LocaleData* LocFilesManager::MappedTable(const Holder& holder) {
    const Locale* locale = holder.file->CurrentLocale();
    return holder.table && locale && locale->Data() == holder.table ? holder.table : nullptr;
}

bool LocFilesManager::Maps(const Holder& holder, std::string_view key) {
    const LocaleData* table = MappedTable(holder);
    return table && !key.empty() && table->Contains(key) && !(holder.unmapped && holder.unmapped->contains(key));
}

NUVIK_STARTUP_PATH std::string LocFilesManager::GetString(std::string_view key) const {
    if (key.empty()) return std::string();
    if (!_sharedKeys.empty())
        if (const std::vector<LocFile*>* files = _sharedKeys.Find(key)) return files->front()->GetString(key);
    // Any other key has at most one holder: the first table that maps it answers.
    std::string text;
    for (const Holder& holder : _holders) {
        const LocaleData* table = MappedTable(holder);
        if (!table || (holder.unmapped && holder.unmapped->contains(key))) continue;
        if (table->TryGetString(key, text)) return text;
    }
    return std::string(key);
}

NUVIK_STARTUP_PATH void LocFilesManager::Register(std::shared_ptr<LocFile> locFile, const std::string& id) {
    if (!locFile || id.empty() || IsRegistered(id)) return;
    if (HolderOf(locFile.get())) throw ArgumentError("Registering the same Loc file under different ids is not supported");
    DoRegister(std::move(locFile), id);
    FileRegistered.Raise(id);
}

NUVIK_STARTUP_PATH bool LocFilesManager::IsRegistered(std::string_view id) const {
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

std::vector<std::string> LocFilesManager::GetAllRegisteredKeys() const {
    std::vector<std::string> keys;
    for (auto holder = _holders.begin(); holder != _holders.end(); ++holder) {
        const LocaleData* table = MappedTable(*holder);
        if (!table) continue;
        for (const auto& entry : table->Entries()) {
            const std::string_view key = entry.key;
            if (!Maps(*holder, key)) continue;
            const bool listed = std::any_of(_holders.begin(), holder, [&](const Holder& earlier) { return Maps(earlier, key); });
            if (!listed) keys.emplace_back(key);
        }
    }
    return keys;
}

std::vector<std::pair<std::string, std::string>> LocFilesManager::GetAllRegisteredEntries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::string& key : GetAllRegisteredKeys()) {
        std::string text = GetString(key);
        entries.emplace_back(std::move(key), std::move(text));
    }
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

NUVIK_STARTUP_PATH std::vector<CultureDefinition> LocFilesManager::GetAllRegisteredCultureDefinitions()
    const {
    // A few cultures (the start-up's case) are told apart by a search of the list; a set is made once
    // the list is long enough for that to cost more.
    constexpr std::size_t SearchedCultures = 16;
    std::vector<CultureDefinition> cultures;
    std::size_t locales = 0;
    _registeredFilesById.ForEach([&](const std::string&, const std::shared_ptr<LocFile>& file) {
        locales += file->GetLocaleMap().size();
    });
    cultures.reserve(locales);
    std::optional<std::unordered_set<CultureDefinition>>
        seen;  // made only for a long list (its code stays cold)
    _registeredFilesById.ForEach([&](const std::string&, const std::shared_ptr<LocFile>& file) {
        file->GetLocaleMap().ForEach([&](const CultureDefinition& culture, const std::unique_ptr<Locale>&) {
            if (!seen && cultures.size() < SearchedCultures) {
                if (std::find(cultures.begin(), cultures.end(), culture) == cultures.end())
                    cultures.push_back(culture);
                return;
            }
            if (!seen) seen.emplace(cultures.begin(), cultures.end());
            if (seen->insert(culture).second) cultures.push_back(culture);
        });
    });
    return cultures;
}

void LocFilesManager::UnregisterAll() {
    for (const std::string& id : _registeredFilesById.Keys()) Unregister(id, true);
    _sharedKeys.Clear();
}

std::shared_ptr<LocFile> LocFilesManager::GetFile(std::string_view id) const {
    const std::shared_ptr<LocFile>* file = _registeredFilesById.Find(id);
    return file ? *file : nullptr;
}

NUVIK_STARTUP_PATH LocFilesManager::Holder* LocFilesManager::HolderOf(const LocFile* file) {
    const auto found = std::find_if(_holders.begin(), _holders.end(), [&](const Holder& h) { return h.file == file; });
    return found == _holders.end() ? nullptr : &*found;
}

LocFile* LocFilesManager::OtherHolder(const LocFile* except, std::string_view key) const {
    for (const Holder& holder : _holders)
        if (holder.file != except && Maps(holder, key)) return holder.file;
    return nullptr;
}

NUVIK_STARTUP_PATH bool LocFilesManager::AnyOtherHolderMaps(const LocFile* except) const {
    return std::any_of(_holders.begin(), _holders.end(),
                       [&](const Holder& holder) { return holder.file != except && MappedTable(holder); });
}

NUVIK_STARTUP_PATH bool LocFilesManager::ApplyCultureToFile(LocFile& locFile) {
    if (locFile.CurrentLocale() && _culture && locFile.CurrentCulture() == *_culture) return false;
    Holder& holder = *HolderOf(&locFile);
    // The previous table is taken out of its locale and kept until the keys are synchronised, so the
    // change is told table against table, without a copy of its keys. Keys are synchronised even when
    // the new locale fails to load, so no key stays mapped to a released table.
    Locale* previousLocale = locFile.CurrentLocale();
    std::unique_ptr<LocaleData> previous = previousLocale ? previousLocale->TakeData() : nullptr;
    const auto currentTable = [&]() -> const LocaleData* {
        return locFile.CurrentLocale() ? locFile.CurrentLocale()->Data() : nullptr;
    };
    try {
        locFile.LoadLocale(_culture, true);
    } catch (...) {
        SynchKeys(holder, previous.get(), currentTable());
        throw;
    }
    SynchKeys(holder, previous.get(), currentTable());
    if (previous) previous->Dispose();
    return true;
}

NUVIK_STARTUP_PATH void LocFilesManager::ApplyCulturesToAllRegisteredFiles() {
    std::vector<LocFile*> files;
    _registeredFilesById.ForEach(
        [&](const std::string&, const std::shared_ptr<LocFile>& file) { files.push_back(file.get()); });
    for (LocFile* file : files) ApplyCultureToFile(*file);
}

NUVIK_STARTUP_PATH void LocFilesManager::SynchKeys(Holder& holder, const LocaleData* previous,
                                                   const LocaleData* current) {
    // What the file mapped of `previous`: every key but its unmapped ones when `previous` is the table it
    // mapped, nothing otherwise (a locale already current at registration).
    const bool previousMapped = previous && previous == holder.table;
    const std::unique_ptr<std::set<std::string, std::less<>>> unmapped = std::move(holder.unmapped);
    const auto mappedBefore = [&](std::string_view key) {
        return previousMapped && !key.empty() && !(unmapped && unmapped->contains(key));
    };
    // The file answers from its new table from now on (handlers of the events below look keys up);
    // the keys it kept but did not map stay unmapped.
    holder.table = current;
    if (current && previous && (!previousMapped || unmapped)) {
        auto kept = std::make_unique<std::set<std::string, std::less<>>>();
        for (const auto& entry : previous->Entries()) {
            const std::string_view key = entry.key;
            if (!mappedBefore(key) && current->Contains(key)) kept->emplace(key);
        }
        if (!kept->empty()) holder.unmapped = std::move(kept);
    }

    // Gained keys matter to another file's keys (they become shared) or to a listener; lost keys to a
    // shared key or a listener. Otherwise no key needs looking at.
    const bool listened = EntriesChanged.HasHandlers();
    if (current && (listened || AnyOtherHolderMaps(holder.file))) {
        std::vector<std::string_view> added;
        for (const auto& entry : current->Entries()) {
            const std::string_view key = entry.key;
            if (!key.empty() && !(previous && previous->Contains(key))) added.push_back(key);
        }
        MapKeys(holder, added);
    }
    if (previous && (listened || !_sharedKeys.empty())) {
        std::vector<std::string_view> noted;
        for (const auto& entry : previous->Entries()) {
            const std::string_view key = entry.key;
            if (key.empty() || (current && current->Contains(key))) continue;
            std::vector<LocFile*>* files = _sharedKeys.Find(key);
            if (!files) {
                if (mappedBefore(key)) noted.push_back(key);  // it was the key's one holder
                continue;
            }
            const auto it = std::find(files->begin(), files->end(), holder.file);
            if (it == files->end()) continue;
            const bool wasAnswering = it == files->begin();
            files->erase(it);
            if (files->size() < 2) _sharedKeys.Erase(key);  // one holder left, found in its own table
            if (wasAnswering) noted.push_back(key);
        }
        if (!noted.empty() && EntriesChanged.HasHandlers()) EntriesChanged.Raise(Copies(noted));
    }
}

void LocFilesManager::MapKeys(Holder& holder, const std::vector<std::string_view>& keys) {
    for (const std::string_view key : keys) {
        if (std::vector<LocFile*>* files = _sharedKeys.Find(key)) {
            std::erase(*files, holder.file);
            files->insert(files->begin(), holder.file);
        } else if (LocFile* other = OtherHolder(holder.file, key)) {
            _sharedKeys.InsertOrAssign(std::string(key), std::vector<LocFile*>{holder.file, other});
        }
    }
    if (!keys.empty() && EntriesChanged.HasHandlers()) EntriesChanged.Raise(Copies(keys));
}

NUVIK_STARTUP_PATH void LocFilesManager::DoRegister(std::shared_ptr<LocFile> locFile, const std::string& id) {
    LocFile& file = *locFile;
    Holder holder;
    holder.file = locFile.get();
    _holders.push_back(std::move(holder));
    _registeredFilesById.InsertOrAssign(id, std::move(locFile));
    ApplyCultureToFile(file);
}

void LocFilesManager::DoUnregister(const std::string& id, bool dispose) {
    const std::shared_ptr<LocFile> file = GetFile(id);
    Holder& holder = *HolderOf(file.get());
    if (const LocaleData* table = MappedTable(holder); table && (EntriesChanged.HasHandlers() || !_sharedKeys.empty())) {
        std::vector<std::string_view> noted;
        for (const auto& entry : table->Entries()) {
            const std::string_view key = entry.key;
            if (!Maps(holder, key)) continue;
            std::vector<LocFile*>* files = _sharedKeys.Find(key);
            if (!files) {
                noted.push_back(key);  // its one holder
                continue;
            }
            if (files->front() == holder.file) noted.push_back(key);
            std::erase(*files, holder.file);
            if (files->size() < 2) _sharedKeys.Erase(key);
        }
        if (!noted.empty() && EntriesChanged.HasHandlers()) EntriesChanged.Raise(Copies(noted));
    }
    // No list may keep the file once it is gone, whatever was done to its locales meanwhile.
    std::vector<std::string> emptied;
    _sharedKeys.ForEach([&](const std::string& key, std::vector<LocFile*>& files) {
        std::erase(files, file.get());
        if (files.size() < 2) emptied.push_back(key);
    });
    for (const std::string& key : emptied) _sharedKeys.Erase(key);
    std::erase_if(_holders, [&](const Holder& h) { return h.file == file.get(); });
    if (dispose) file->Dispose();
    _registeredFilesById.Erase(id);
    FileUnregistered.Raise(id);
}

}  // namespace Nuvik::Localization::Data
