// Remote settings fetch, cache and main-thread completion; see RemoteSettings.h.
#include "platform/core/RemoteSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stop_token>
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
    std::stop_source fetchCancel;  // stopped by Reset: the running fetches end at once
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

// A settings file read whole, or why it was refused.
struct FileText {
    enum class Outcome { Read, Missing, Unreadable, NotRegular, TooLarge } outcome = Outcome::Read;
    std::string text;
    std::string error;  // for Unreadable
};

// Reads at most MaxResponseBytes of a regular file. The open does not block (a FIFO with no writer
// would wait for one), and anything but a regular file (a FIFO, a device such as /dev/zero, a folder)
// is refused before a byte is read, so no source can stall the reader or grow it without bound.
FileText ReadSettingsFile(const std::filesystem::path& path) {
    FileText file;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        file.outcome = errno == ENOENT ? FileText::Outcome::Missing : FileText::Outcome::Unreadable;
        file.error = std::strerror(errno);
        return file;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        file.outcome = FileText::Outcome::NotRegular;
    } else if (static_cast<std::uint64_t>(info.st_size) > RemoteSettings::MaxResponseBytes) {
        file.outcome = FileText::Outcome::TooLarge;
    } else {
        // One byte past the limit shows a file that grew since fstat.
        file.text.resize(RemoteSettings::MaxResponseBytes + 1);
        std::size_t length = 0;
        while (length < file.text.size()) {
            const ssize_t got = read(fd, file.text.data() + length, file.text.size() - length);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                file.outcome = FileText::Outcome::Unreadable;
                file.error = std::strerror(errno);
                break;
            }
            if (got == 0) break;
            length += static_cast<std::size_t>(got);
        }
        file.text.resize(length);
        if (length > RemoteSettings::MaxResponseBytes) file.outcome = FileText::Outcome::TooLarge;
    }
    close(fd);
    if (file.outcome != FileText::Outcome::Read) file.text.clear();
    return file;
}

// Why a file was refused, for the log; "" when it was read or is missing.
std::string RefusalOf(const FileText& file, const std::string& path) {
    switch (file.outcome) {
        case FileText::Outcome::Read:
        case FileText::Outcome::Missing:
            return "";
        case FileText::Outcome::Unreadable:
            return "cannot read " + path + ": " + file.error;
        case FileText::Outcome::NotRegular:
            return path + " is not a regular file";
        case FileText::Outcome::TooLarge:
            return path + " is larger than " + std::to_string(RemoteSettings::MaxResponseBytes) + " bytes";
    }
    return "";
}

// Reads the cache of the current data folder; called with the state locked, on the main thread. The
// read is capped like any source, so a huge or odd cache file cannot stall start-up.
void LoadCacheLocked(RemoteState& state) {
    if (state.cacheLoaded) return;
    state.cacheLoaded = true;
    const auto path = DataFolder::Root() / RemoteSettings::CacheFileName;
    const auto file = ReadSettingsFile(path);
    if (file.outcome == FileText::Outcome::Missing) return;  // first run
    if (file.outcome != FileText::Outcome::Read) {
        Log::Error("REMOTE: cache " + RefusalOf(file, path.string()) + " -> ignored");
        return;
    }
    if (auto values = ParseValues(file.text, path.string())) {
        state.values = std::move(*values);
    } else {
        Log::Warning("REMOTE: cache " + path.string() + " is not a JSON object -> ignored");
    }
}

struct FetchResult {
    int response = RemoteSettings::ResponseNoSource;
    std::optional<Values> values;
};

FetchResult FetchFromHttp(const std::string& url, std::stop_token cancel) {
    const auto answer = HttpGet(url, RemoteSettings::MaxResponseBytes, RemoteSettings::FetchDeadline, cancel);
    if (cancel.stop_requested()) return {RemoteSettings::ResponseUnreachable, std::nullopt};  // not reported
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
    const auto file = ReadSettingsFile(path);
    if (file.outcome == FileText::Outcome::Missing) {
        Log::Warning("REMOTE: cannot read " + path + ": " + file.error + " -> cached values");
        return {RemoteSettings::ResponseUnreachable, std::nullopt};
    }
    if (file.outcome != FileText::Outcome::Read) {
        Log::Error("REMOTE: " + RefusalOf(file, path) + " -> cached values");
        const bool tooLarge = file.outcome == FileText::Outcome::TooLarge;
        return {tooLarge ? RemoteSettings::ResponseInvalid : RemoteSettings::ResponseUnreachable,
                std::nullopt};
    }
    auto values = ParseValues(file.text, path);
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

// Written compact: then the cache is never larger than the answer it came from (members kept as they
// were or dropped, escapes no longer than the source's), so it always passes the cache's own cap.
void WriteCache(const std::filesystem::path& folder, const Values& values) {
    try {
        std::filesystem::create_directories(folder);
        const std::string text = ToJson(values).dump();
        DataFolder::WriteFileAtomically(folder / RemoteSettings::CacheFileName,
                                        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    } catch (const std::exception& error) {
        Log::Warning(std::string("REMOTE: cannot write the cache: ") + error.what() + " -> not cached");
    }
}

// Runs on a worker. Ends early, with no completion, once the pool shuts down or Reset runs: nobody
// would take the completion, and the exit must not wait for the network.
void RunFetch(const std::string& source, std::uint64_t generation, const std::filesystem::path& cacheFolder,
              std::stop_token poolStop, std::stop_token resetStop) {
    std::stop_source cancel;
    const std::stop_callback onPoolStop(poolStop, [&cancel] { cancel.request_stop(); });
    const std::stop_callback onReset(resetStop, [&cancel] { cancel.request_stop(); });
    if (cancel.stop_requested()) return;
    FetchResult result =
        IsHttpUrl(source) ? FetchFromHttp(source, cancel.get_token()) : FetchFromFile(source);
    if (cancel.stop_requested()) return;
    if (result.values) WriteCache(cacheFolder, *result.values);
    MainThreadQueue::Post(
        [generation, result = std::move(result)]() mutable { Complete(generation, std::move(result)); });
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
    std::stop_token resetStop;
    {
        std::lock_guard lock(state.mutex);
        LoadCacheLocked(state);
        source = state.source;
        generation = state.generation;
        cacheFolder = DataFolder::Root();
        resetStop = state.fetchCancel.get_token();
    }
    if (source.empty()) {
        MainThreadQueue::Post([generation] { Complete(generation, {ResponseNoSource, std::nullopt}); });
        return;
    }
    auto& pool = WorkerPool::Shared();
    pool.Run([source, generation, cacheFolder, poolStop = pool.StopToken(), resetStop] {
        RunFetch(source, generation, cacheFolder, poolStop, resetStop);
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
    state.fetchCancel.request_stop();
    state.fetchCancel = std::stop_source();
}

}  // namespace Platform
