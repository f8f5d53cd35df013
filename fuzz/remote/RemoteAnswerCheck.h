// The property the remote settings fuzz target checks, shared with the test that replays kept inputs.
// The answer parser is private to RemoteSettings, so each input goes through the narrowest public path
// that reaches it: the input is the answer of a file source in a scratch folder, fetched as the game
// fetches (worker thread, completion on the next main-thread drain). Then:
//   - a JSON object is taken: the fetch reports an update, every string member and every member that is
//     a 32-bit integer reads back by key, and nothing else does; anything else is reported invalid and
//     leaves no values;
//   - the values taken are cached: after a reset they read back the same from the cache file alone.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/RemoteSettings.h"

namespace RemoteAnswerCheck {

enum class Outcome { Refused, Taken, Mismatch };

struct Completion {
    bool updated = false;
    int response = 0;
};

// This process's scratch folder in shared memory (the cache write flushes to disk), removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    struct Scratch {
        std::filesystem::path path;
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Scratch scratch{[] {
        const std::filesystem::path shm = "/dev/shm";
        const auto base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        const auto folder = base / ("stackrise-fuzz-remote-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "data");
        return folder;
    }()};
    return scratch.path;
}

// Fetches the source once and waits for its completion on this (the main) thread.
inline std::optional<Completion> FetchOnce() {
    using Platform::RemoteSettings;
    std::optional<Completion> completion;
    const auto token = RemoteSettings::AddFetchCompletedListener(
        [&completion](bool updated, bool, int response) { completion = Completion{updated, response}; });
    RemoteSettings::Fetch();
    const auto deadline = std::chrono::steady_clock::now() + RemoteSettings::FetchDeadline;
    while (!completion && std::chrono::steady_clock::now() < deadline) {
        if (Platform::MainThreadQueue::Drain() == 0) std::this_thread::yield();
    }
    RemoteSettings::RemoveFetchCompletedListener(token);
    return completion;
}

// Every member of the answer object reads back as it should, from the current values.
inline bool ReadsBack(const nlohmann::json& answer) {
    using Platform::RemoteSettings;
    constexpr int kAbsent = std::numeric_limits<int>::min() + 7;  // no key of the test holds it by chance
    for (const auto& [key, value] : answer.items()) {
        const bool fits = value.is_number_integer() &&
                          (value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::uint64_t(INT32_MAX)
                                                      : value.get<std::int64_t>() >= INT32_MIN &&
                                                            value.get<std::int64_t>() <= INT32_MAX);
        if (value.is_string()) {
            if (RemoteSettings::GetString(key, "\x01" "absent") != value.get<std::string>()) return false;
        } else if (fits) {
            if (RemoteSettings::GetInt(key, kAbsent) != value.get<int>()) return false;
            if (value.get<int>() == kAbsent && !RemoteSettings::HasKey(key)) return false;
        } else if (RemoteSettings::HasKey(key)) {
            return false;
        }
    }
    return true;
}

inline Outcome Check(const std::uint8_t* data, std::size_t size) {
    using Platform::RemoteSettings;
    const std::filesystem::path& folder = ScratchFolder();
    const std::filesystem::path answer = folder / "answer.json";
    Platform::Log::SetEchoToStderr(false);
    Platform::DataFolder::SetRoot(folder / "data");
    RemoteSettings::Reset();
    Platform::MainThreadQueue::Clear();
    std::error_code ignored;
    std::filesystem::remove(folder / "data" / RemoteSettings::CacheFileName, ignored);
    {
        std::ofstream out(answer, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RemoteSettings::SetSource(answer.string());

    const std::optional<Completion> completion = FetchOnce();
    if (!completion) return Outcome::Mismatch;  // the fetch never completed: a hang
    const auto text = std::string_view(reinterpret_cast<const char*>(data), size);
    const auto json = nlohmann::json::parse(text, nullptr, false);
    const bool object = !json.is_discarded() && json.is_object() && size <= RemoteSettings::MaxResponseBytes;
    if (!object) {
        const bool refused = !completion->updated && completion->response == RemoteSettings::ResponseInvalid;
        return refused ? Outcome::Refused : Outcome::Mismatch;
    }
    if (!completion->updated || completion->response != RemoteSettings::ResponseOk || !ReadsBack(json))
        return Outcome::Mismatch;
    RemoteSettings::Reset();  // forgets the values; the next read takes them from the cache file
    return ReadsBack(json) ? Outcome::Taken : Outcome::Mismatch;
}

}  // namespace RemoteAnswerCheck
