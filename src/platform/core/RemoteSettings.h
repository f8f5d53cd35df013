// Remote settings: integers and strings by key, fetched on a worker thread from the configured source
// (an http:// or https:// URL answering a JSON object, or a JSON file path). The fetch-completed
// notification reaches listeners on the main thread through MainThreadQueue. The last good values are
// cached in the data folder (remote-settings-cache.json), so a failed fetch or a run without a source
// still completes with them. A fetch takes at most FetchDeadline and reads at most MaxResponseBytes
// from any source; shutting the shared worker pool down ends a running fetch at once, so exit never
// waits on the network. Depends on HttpRequest (cpp-httplib), nlohmann-json, WorkerPool, DataFolder
// and the log.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

// Process-wide remote settings. Values change only on the main thread, when a fetch completes.
class RemoteSettings {
public:
    // wasUpdatedFromServer: the source answered with valid settings (they are now the values);
    // settingsChanged: the values differ from those before the fetch; serverResponse: the HTTP status
    // (200 for a file source that was read), or one of the negative Response... codes.
    using FetchCompletedListener =
        std::function<void(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse)>;

    // Handle of a registered listener.
    struct [[nodiscard]] ListenerToken {
        std::uint64_t id = 0;
    };

    // "" (none), "http://host[:port]/path", "https://…", or a file path. Read at every Fetch.
    static void SetSource(std::string source);
    [[nodiscard]] static std::string Source();

    // Starts a fetch on the shared worker pool; the listeners run at a later MainThreadQueue drain.
    static void Fetch();

    static ListenerToken AddFetchCompletedListener(FetchCompletedListener listener);
    static void RemoveFetchCompletedListener(ListenerToken token);

    // Reads of the current values (the cache until a fetch succeeds). A key of the other kind reads
    // as absent.
    [[nodiscard]] static bool HasKey(std::string_view key);
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // Forgets values, listeners and source, and ends the fetches still running without completing
    // them; the cache is read again from the data folder at the next use. For tests and engine restarts.
    static void Reset();

    static constexpr int ResponseOk = 200;          // a file source was read
    static constexpr int ResponseUnreachable = -1;  // no connection, timeout, unreadable or odd file
    static constexpr int ResponseInvalid = -2;      // not a JSON object, or larger than the limit
    static constexpr int ResponseNoSource = -3;     // no source configured
    // Bytes accepted from a server, a source file and the cache file alike.
    static constexpr std::size_t MaxResponseBytes = 1u << 20;
    // The whole HTTP exchange: name lookup, connect, request and the full answer.
    static constexpr std::chrono::milliseconds FetchDeadline{4000};
    static constexpr const char* CacheFileName = "remote-settings-cache.json";
};

}  // namespace Platform
