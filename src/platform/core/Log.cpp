// Ring-buffered engine log; see Log.h.
#include "platform/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace Platform {
namespace {

// One mutex guards both the ring and the echo flag, so a caller must hold it while touching
// either.
struct LogState {
    std::mutex mutex;
    std::deque<LogEntry> ring;
    bool echo = true;
};

// Built on the first call, which C++ makes thread-safe, so logging works even while other static
// objects are still being constructed.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value cast from outside the enumerators.
    return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.echo) {
        // A string_view need not end in a null, so the length goes along as an int precision.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()), ToString(level).data(),
                     static_cast<int>(message.size()), message.data());
    }
    // Dropping the oldest entry before the push keeps the size within RingCapacity: the 257th
    // message evicts the first.
    if (state.ring.size() == RingCapacity) state.ring.pop_front();
    state.ring.push_back({level, std::string(message)});
}

std::vector<LogEntry> Log::Recent() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The copy is made before the lock is released, so later writes cannot disturb it.
    return {state.ring.begin(), state.ring.end()};
}

bool Log::Contains(LogLevel level, std::string_view message) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    for (const auto& entry : state.ring) {
        if (entry.level == level && entry.message == message) return true;
    }
    return false;
}

void Log::ClearRecent() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.ring.clear();
}

void Log::SetEchoToStderr(bool echo) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Silencing stops only the stderr line; Write still records to the ring.
    state.echo = echo;
}

}  // namespace Platform
