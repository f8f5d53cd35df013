// The engine's log: info, warning and error lines go to standard error and to a bounded ring buffer
// that tests read back. One process-wide log; safe to call from worker threads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // The most recent entries, oldest first (at most RingCapacity).
    [[nodiscard]] static std::vector<LogEntry> Recent();
    // True when a recent entry of the level holds the text exactly.
    [[nodiscard]] static bool Contains(LogLevel level, std::string_view message);
    static void ClearRecent();

    // Standard error output can be silenced (tests that expect warnings, tools that print JSON).
    static void SetEchoToStderr(bool echo);

    static constexpr std::size_t RingCapacity = 256;  // entries
};

[[nodiscard]] std::string_view ToString(LogLevel level);

}  // namespace Platform
