// The facade's plain part: manager ownership, event forwarding, loading and lookups.
#include "localization/Localization.h"

#include <algorithm>

#include "localization/culture/CultureResolver.h"
#include "localization/culture/CultureUtils.h"
#include "localization/data/Constants.h"
#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization {

// Puts one set of static calls in front of a shared loc files manager, which is created the first
// time something needs it. Loading registers a file under an id, and lookups and lists are
// answered by the manager. These four static events are the targets the current manager forwards
// to, so handlers attached here stay in place when the manager is replaced. Start-up has to load
// first and set the culture second, because the culture is chosen from those the registered files
// hold.
EntriesChangedEvent Localization::EntriesChanged;
LocaleChangedEvent Localization::LocaleChanged;
FileRegisteredEvent Localization::FileRegistered;
FileUnregisteredEvent Localization::FileUnregistered;

namespace {

struct Forwarding {
    LocFilesManagerPtr manager;
};

// The holder is a function-local static, so it is built on the first call, even when that call
// comes while other globals are still being initialised.
NUVIK_STARTUP_PATH Forwarding& State() {
    static Forwarding state;
    return state;
}

// The manager's events raise the facade's, after the manager's own handlers.
NUVIK_STARTUP_PATH void InitManager(Forwarding& state) {
    if (!state.manager) return;
    Data::LocFilesManager& m = *state.manager;
    m.EntriesChanged.ForwardTo(&Localization::EntriesChanged);
    m.LocaleChanged.ForwardTo(&Localization::LocaleChanged);
    m.FileRegistered.ForwardTo(&Localization::FileRegistered);
    m.FileUnregistered.ForwardTo(&Localization::FileUnregistered);
}

// Clears the forwarding targets. An old manager that someone else still holds can then go on
// working without raising the facade's events.
void DeInitManager(Forwarding& state) {
    if (!state.manager) return;
    Data::LocFilesManager& m = *state.manager;
    m.EntriesChanged.ForwardTo(nullptr);
    m.LocaleChanged.ForwardTo(nullptr);
    m.FileRegistered.ForwardTo(nullptr);
    m.FileUnregistered.ForwardTo(nullptr);
}

}  // namespace

NUVIK_STARTUP_PATH LocFilesManagerPtr Localization::LocFilesManager() {
    Forwarding& state = State();
    // Goes through SetLocFilesManager rather than assigning directly, so that the new manager's
    // events are connected too. After a null manager was set, the next call here makes a fresh
    // one.
    if (!state.manager) SetLocFilesManager(std::make_shared<Data::LocFilesManager>());
    return state.manager;
}

NUVIK_STARTUP_PATH void Localization::SetLocFilesManager(LocFilesManagerPtr value) {
    Forwarding& state = State();
    if (value == state.manager) return;
    // The old manager must be disconnected while the state still points to it; after the
    // assignment it can no longer be reached from here.
    DeInitManager(state);
    state.manager = std::move(value);
    InitManager(state);
}

std::optional<CultureDefinition> Localization::Culture() { return LocFilesManager()->Culture(); }

NUVIK_STARTUP_PATH void Localization::SetCulture(const std::optional<CultureDefinition>& culture) {
    LocFilesManager()->SetCulture(culture);
}

void Localization::Load(const std::string& path) { Load(path, path); }

NUVIK_STARTUP_PATH void Localization::Load(const std::string& path, const std::string& id) {
    // As Load(factory, id) does, without the factory's copy of the path on the start-up path.
    const LocFilesManagerPtr manager = LocFilesManager();
    // Tested before the file is read, so a repeated id costs no reading and the file registered
    // first stays.
    if (manager->IsRegistered(id)) return;
    manager->Register(Data::LocFileUtils::ReadFrom(path), id);
}

void Localization::Load(Data::SharedBytes bytes, const std::string& id) {
    // The lambda keeps its own copy of the bytes handle and runs only if the id is still free.
    Load([bytes] { return Data::LocFileUtils::ReadFrom(bytes); }, id);
}

NUVIK_STARTUP_PATH void Localization::Load(const Data::LocFileFactory& locFactory, const std::string& id) {
    // This copy keeps the manager alive while the factory runs, and the file goes to the same
    // manager whose ids were checked, even if the factory installs another one. A factory that
    // throws leaves nothing registered.
    const LocFilesManagerPtr manager = LocFilesManager();
    if (manager->IsRegistered(id)) return;
    std::shared_ptr<Data::LocFile> file = locFactory();
    manager->Register(std::move(file), id);
}

void Localization::Unload(const std::string& id) { LocFilesManager()->Unregister(id, true); }

void Localization::UnloadAll() { LocFilesManager()->UnregisterAll(); }

NUVIK_STARTUP_PATH std::string Localization::GetString(std::string_view key) {
    if (key.empty()) return {};
    // The hot path: no shared_ptr copy (two atomic operations) per lookup.
    Forwarding& state = State();
    // The call is made for its effect: it stores a new manager in the same state object that the
    // next line reads.
    if (!state.manager) (void)LocFilesManager();
    return state.manager->GetString(key);
}

bool Localization::TryGetString(std::string_view key, std::string& result) {
    // The result is overwritten even when the answer is false; it then holds the key itself or the
    // empty text. A text identical to its key, such as "OK" under "OK", also counts as not found.
    result = GetString(key);
    return !key.empty() && result != key;
}

std::vector<std::string> Localization::GetAllKeys() { return LocFilesManager()->GetAllRegisteredKeys(); }

std::vector<std::pair<std::string, std::string>> Localization::GetAllEntries() {
    return LocFilesManager()->GetAllRegisteredEntries();
}

std::vector<std::pair<std::string, std::string>> Localization::GetAllEntries(std::string_view locFileId) {
    return LocFilesManager()->GetAllRegisteredEntries(locFileId);
}

std::vector<std::string> Localization::GetAllFileIds() { return LocFilesManager()->GetAllRegisteredFileIds(); }

NUVIK_STARTUP_PATH std::vector<CultureDefinition> Localization::GetAllCultureDefinitions() {
    return LocFilesManager()->GetAllRegisteredCultureDefinitions();
}

std::string Localization::OutputAllEntries() {
    std::string out;
    for (const auto& [key, text] : GetAllEntries()) {
        out += key;
        out += " : ";
        out += text;
        out += '\n';
    }
    return out;
}

void Localization::SetLocale(std::string_view locale) { SetCulture(CultureDefinition(locale)); }

std::string Localization::GetLocale() {
    const std::optional<CultureDefinition> culture = Culture();
    return culture ? culture->Name() : std::string();
}

NUVIK_STARTUP_PATH CultureDefinition Localization::ResolveDeviceCulture() {
    const std::vector<CultureDefinition> cultures = GetAllCultureDefinitions();
    const CultureDefinition device = Culture::CultureUtils::GetDeviceCulture(nullptr);
    // A device culture that a file holds resolves to itself (its language's resolver supports its
    // country), so the resolver is built only for the others.
    if (!(device == CultureDefinition::UnknownCulture()) &&
        std::find(cultures.begin(), cultures.end(), device) != cultures.end())
        return device;
    Culture::DefaultCountryCodeResolver resolver(Culture::LanguageCode::en, false);
    // With no files registered the loop adds nothing, and the resolver has only its default
    // language to work from.
    for (const CultureDefinition& culture : cultures) resolver.AddSupportedCulture(culture);
    return resolver.ResolveCulture(device);
}

void Localization::Startup(Data::SharedBytes builtInLocFile) {
    Load(std::move(builtInLocFile), "default");
    SetCulture(ResolveDeviceCulture());
}

NUVIK_STARTUP_PATH void Localization::Startup(const std::string& path) {
    // If "default" is already registered this reads nothing, and the culture is still resolved and
    // set again.
    Load(path, "default");
    SetCulture(ResolveDeviceCulture());
}

}  // namespace Nuvik::Localization
