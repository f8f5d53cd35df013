// The localization facade: the one entry point of the game. Owns the process-wide loc files manager,
// loads loc files into it, exposes the current culture, answers lookups by key and re-raises the
// manager's events. At start-up it loads the built-in "localization" resource under the id "default"
// and picks the culture from the device. Everything but LoadAsync and OnAppLoad is plain C++ with no
// engine dependency; those two use the engine core (frame tasks, worker pool, resources, device locale).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localization/culture/CultureDefinition.h"
#include "localization/data/LocFileUtils.h"
#include "localization/data/LocFilesManager.h"
#include "localization/data/LocalizationEvent.h"

namespace Platform {
class Task;
}

namespace Nuvik::Localization {

using CultureDefinition = Culture::CultureDefinition;
using LocFilesManagerPtr = std::shared_ptr<Data::LocFilesManager>;

// Static front of the game's localization.
class Localization {
public:
    static EntriesChangedEvent EntriesChanged;
    static LocaleChangedEvent LocaleChanged;
    static FileRegisteredEvent FileRegistered;
    static FileUnregisteredEvent FileUnregistered;

    // The process-wide manager, created on first use.
    [[nodiscard]] static LocFilesManagerPtr LocFilesManager();
    // Moves the event forwarding from the old manager to `value` (an absent manager gets none).
    static void SetLocFilesManager(LocFilesManagerPtr value);

    [[nodiscard]] static std::optional<CultureDefinition> Culture();
    // Switches every registered file to the culture, then raises LocaleChanged.
    static void SetCulture(const std::optional<CultureDefinition>& culture);

    // Registers the file at `path` under `id` (the path itself by default); an id in use reads nothing.
    static void Load(const std::string& path);
    static void Load(const std::string& path, const std::string& id);
    static void Load(Data::SharedBytes bytes, const std::string& id);
    static void Load(const Data::LocFileFactory& locFactory, const std::string& id);
    // A frame task: the file is made on the engine's worker pool and registered on the main thread
    // once done. A factory that fails registers nothing and ends the task.
    [[nodiscard]] static Platform::Task LoadAsync(std::string path, std::string id);
    [[nodiscard]] static Platform::Task LoadAsync(Data::SharedBytes bytes, std::string id);
    [[nodiscard]] static Platform::Task LoadAsync(Data::LocFileFactory locFactory, std::string id);

    static void Unload(const std::string& id);
    static void UnloadAll();

    // The empty text for an empty key; otherwise the answering text, or the key itself.
    [[nodiscard]] static std::string GetString(std::string_view key);
    // True when `key` is not empty and its text differs from the key.
    static bool TryGetString(std::string_view key, std::string& result);
    [[nodiscard]] static std::vector<std::string> GetAllKeys();
    [[nodiscard]] static std::vector<std::pair<std::string, std::string>> GetAllEntries();
    [[nodiscard]] static std::vector<std::pair<std::string, std::string>> GetAllEntries(std::string_view locFileId);
    [[nodiscard]] static std::vector<std::string> GetAllFileIds();
    [[nodiscard]] static std::vector<CultureDefinition> GetAllCultureDefinitions();
    // One line "<key> : <text>\n" per entry of GetAllEntries().
    [[nodiscard]] static std::string OutputAllEntries();

    [[deprecated("Use SetCulture")]] static void SetLocale(std::string_view locale);
    [[deprecated("Use Culture")]] static std::string GetLocale();

    // The device culture resolved against the cultures of the registered files: a resolver with en
    // as default language (US for every country) to which every registered culture is added in order.
    [[nodiscard]] static CultureDefinition ResolveDeviceCulture();
    // Registers the built-in loc file under "default" and sets the resolved device culture. Reading
    // errors propagate, and no culture is set then.
    static void Startup(Data::SharedBytes builtInLocFile);
    // The same with the built-in loc file at `path`, which is mapped: only the chosen culture's block is read.
    static void Startup(const std::string& path);
    // The game's start-up: wires the device locale and the library log to the engine, then Startup with
    // the built-in "localization" resource: its file when it has one, else its bytes in memory. A missing
    // or unreadable resource is logged and the game goes on showing keys.
    static void OnAppLoad();
};

}  // namespace Nuvik::Localization
