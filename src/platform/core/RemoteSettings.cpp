// Remote settings fetch, cache and main-thread completion; see RemoteSettings.h.
#include "platform/core/RemoteSettings.h"

#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <variant>
#include <vector>

#include "platform/core/DataFolder.h"
#include "platform/core/HttpRequest.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/WorkerPool.h"

namespace Platform {
namespace {

using Value = std::variant<int, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

struct Listener {
    std::uint64_t id;
    RemoteSettings::FetchCompletedListener callback;
};

struct RemoteState {
    std::mutex mutex;
    std::string source;
    Values values;
    bool cacheLoaded = false;
    std::vector<Listener> listeners;
    std::uint64_t nextListenerId = 1;
    std::uint64_t generation = 0;  // bumped by Reset so stale completions are dropped
};

RemoteState& State() {
    static RemoteState state;
    return state;
}

std::optional<int> AsInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return static_cast<int>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
            return static_cast<int>(number);
        }
    }
    return std::nullopt;
}

// The settings of a JSON object text: integers that fit 32 bits and strings; other members are logged
// and skipped. nullopt when the text is not a JSON object.
std::optional<Values> ParseValues(std::string_view text, std::string_view origin) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    Values values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else if (const auto number = AsInt32(value)) {
            values.emplace(key, *number);
        } else {
            Log::Warning("REMOTE: key '" + key + "' from " + std::string(origin) +
                         " is neither a 32-bit integer nor a string -> ignored");
        }
    }
    return values;
}

nlohmann::json ToJson(const Values& values) {
    auto json = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        std::visit([&, &k = key](const auto& v) { json[k] = v; }, value);
    }
    return json;
}

// Reads the cache of the current data folder; called with the state locked, on the main thread.
void LoadCacheLocked(RemoteState& state) {
    if (state.cacheLoaded) return;
    state.cacheLoaded = true;
    const auto path = DataFolder::Root() / RemoteSettings::CacheFileName;
    std::ifstream file(path, std::ios::binary);
    if (!file) return;  // first run
    std::ostringstream text;
    text << file.rdbuf();
    if (auto values = ParseValues(text.str(), path.string())) {
        state.values = std::move(*values);
    } else {
        Log::Warning("REMOTE: cache " + path.string() + " is not a JSON object -> ignored");
    }
}

struct FetchResult {
    int response = RemoteSettings::ResponseNoSource;
    std::optional<Values> values;
};

FetchResult FetchFromHttp(const std::string& url) {
    const auto answer = HttpGet(url, RemoteSettings::MaxResponseBytes);
    if (answer.tooLarge) {
        Log::Warning("REMOTE: answer of " + url + " is larger than " +
                     std::to_string(RemoteSettings::MaxResponseBytes) + " bytes -> cached values");
        return {RemoteSettings::ResponseInvalid, std::nullopt};
    }
    if (answer.status == 0) {
        Log::Warning("REMOTE: cannot reach " + url + ": " + answer.error + " -> cached values");
        return {RemoteSettings::ResponseUnreachable, std::nullopt};
    }
    if (answer.status != 200) {
        Log::Warning("REMOTE: " + url + " answered " + std::to_string(answer.status) + " -> cached values");
        return {answer.status, std::nullopt};
    }
    auto values = ParseValues(answer.body, url);
    if (!values) {
        Log::Warning("REMOTE: answer of " + url + " is not a JSON object -> cached values");
        return {RemoteSettings::ResponseInvalid, std::nullopt};
    }
    return {200, std::move(values)};
}

FetchResult FetchFromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    if (!file || file.bad()) {
        Log::Warning("REMOTE: cannot read " + path + " -> cached values");
        return {RemoteSettings::ResponseUnreachable, std::nullopt};
    }
    auto values = ParseValues(text.str(), path);
    if (!values) {
        Log::Warning("REMOTE: " + path + " is not a JSON object -> cached values");
        return {RemoteSettings::ResponseInvalid, std::nullopt};
    }
    return {RemoteSettings::ResponseOk, std::move(values)};
}

// Runs on the main thread: makes fresh values current, then tells every listener.
void Complete(std::uint64_t generation, FetchResult result) {
    auto& state = State();
    std::vector<Listener> listeners;
    const bool updated = result.values.has_value();
    bool changed = false;
    {
        std::lock_guard lock(state.mutex);
        if (generation != state.generation) return;
        if (result.values) {
            changed = *result.values != state.values;
            state.values = std::move(*result.values);
        }
        listeners = state.listeners;  // a listener may add or remove listeners
    }
    for (const auto& listener : listeners) {
        try {
            listener.callback(updated, changed, result.response);
        } catch (const std::exception& error) {
            Log::Error(std::string("REMOTE: fetch listener failed: ") + error.what() + " -> skipped");
        }
    }
}

}  // namespace

void RemoteSettings::SetSource(std::string source) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.source = std::move(source);
}

std::string RemoteSettings::Source() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.source;
}

void RemoteSettings::Fetch() {
    auto& state = State();
    std::string source;
    std::uint64_t generation;
    std::filesystem::path cacheFolder;
    {
        std::lock_guard lock(state.mutex);
        LoadCacheLocked(state);
        source = state.source;
        generation = state.generation;
        cacheFolder = DataFolder::Root();
    }
    if (source.empty()) {
        MainThreadQueue::Post([generation] { Complete(generation, {ResponseNoSource, std::nullopt}); });
        return;
    }
    WorkerPool::Shared().Run([source, generation, cacheFolder] {
        FetchResult result = IsHttpUrl(source) ? FetchFromHttp(source) : FetchFromFile(source);
        if (result.values) {
            try {
                std::filesystem::create_directories(cacheFolder);
                const std::string text = ToJson(*result.values).dump(2);
                DataFolder::WriteFileAtomically(
                    cacheFolder / CacheFileName,
                    {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
            } catch (const std::exception& error) {
                Log::Warning(std::string("REMOTE: cannot write the cache: ") + error.what() +
                             " -> not cached");
            }
        }
        MainThreadQueue::Post(
            [generation, result = std::move(result)]() mutable { Complete(generation, std::move(result)); });
    });
}

RemoteSettings::ListenerToken RemoteSettings::AddFetchCompletedListener(FetchCompletedListener listener) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    const std::uint64_t id = state.nextListenerId++;
    state.listeners.push_back({id, std::move(listener)});
    return {id};
}

void RemoteSettings::RemoveFetchCompletedListener(ListenerToken token) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [&](const Listener& listener) { return listener.id == token.id; });
}

bool RemoteSettings::HasKey(std::string_view key) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    LoadCacheLocked(state);
    return state.values.contains(key);
}

int RemoteSettings::GetInt(std::string_view key, int defaultValue) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    LoadCacheLocked(state);
    const auto found = state.values.find(key);
    if (found == state.values.end()) return defaultValue;
    const int* number = std::get_if<int>(&found->second);
    return number != nullptr ? *number : defaultValue;
}

std::string RemoteSettings::GetString(std::string_view key, std::string_view defaultValue) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    LoadCacheLocked(state);
    const auto found = state.values.find(key);
    if (found == state.values.end()) return std::string(defaultValue);
    const auto* text = std::get_if<std::string>(&found->second);
    return text != nullptr ? *text : std::string(defaultValue);
}

void RemoteSettings::Reset() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.source.clear();
    state.values.clear();
    state.cacheLoaded = false;
    state.listeners.clear();
    ++state.generation;
}

}  // namespace Platform
