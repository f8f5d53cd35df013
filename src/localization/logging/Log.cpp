// The library's log and its engine logger.
#include "localization/logging/Log.h"

#include <iostream>
#include <mutex>
#include <span>

#include "localization/LocalizationUtils.h"
#include "localization/logging/EngineLogger.h"
#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization::Logging {

namespace {

// Carries log lines in two stages: the static Log operations pass through Forward to the installed
// logger, and EngineLogger sends its lines through Emit to the sink, or to standard error when
// none is set. Logger and sink are static state guarded by one mutex. Each is copied out under the
// lock and used after its release. Until a logger is set, Log's calls have no effect.
std::mutex& StateMutex() {
    static std::mutex mutex;
    return mutex;
}

NUVIK_STARTUP_PATH std::shared_ptr<AbstractLogger>& CurrentLogger() {
    static std::shared_ptr<AbstractLogger> logger;
    return logger;
}

NUVIK_STARTUP_PATH EngineLogger::Sink& CurrentSink() {
    static EngineLogger::Sink sink;
    return sink;
}

void Emit(LogLevel level, std::string_view line) {
    EngineLogger::Sink sink;
    {
        std::lock_guard lock(StateMutex());
        sink = CurrentSink();
    }
    // The lock is already released here, so a sink may call SetSink without deadlock, and its copy
    // stays alive if it is replaced meanwhile.
    if (sink) {
        sink(level, line);
        return;
    }
    // Indexed by the LogLevel value, so the order must follow the enum: Warning is 1 and gives
    // "warning: ". A new level needs its prefix at the same position.
    static constexpr std::string_view Prefixes[] = {"info: ", "warning: ", "error: "};
    std::cerr << Prefixes[static_cast<int>(level)] << line << '\n';
}

std::string Formatted(std::string_view message, std::span<const std::string> args) {
    try {
        return LocalizationUtils::FormatComposite(message, args);
    } catch (const std::exception&) {
        return std::string(message);  // a bad format must not hide the line
    }
}

template <typename Call>
void Forward(Call call) {
    if constexpr (Log::Enabled) {
        // The shared pointer keeps the logger alive if another thread replaces it during the call.
        // The mutex must be free by then, since Emit locks it again and std::mutex is not
        // recursive.
        const std::shared_ptr<AbstractLogger> logger = Log::LoggerImpl();
        if (logger) call(*logger);
    }
}

}  // namespace

std::shared_ptr<AbstractLogger> Log::LoggerImpl() {
    std::lock_guard lock(StateMutex());
    return CurrentLogger();
}

// A null logger is accepted and silences the log, because Forward checks for it.
NUVIK_STARTUP_PATH void Log::SetLoggerImpl(std::shared_ptr<AbstractLogger> logger) {
    std::lock_guard lock(StateMutex());
    CurrentLogger() = std::move(logger);
}

void Log::Info(std::string_view m) { Forward([&](AbstractLogger& l) { l.Info(m); }); }
void Log::InfoFormat(std::string_view m, std::initializer_list<std::string> a) {
    // The span only views the caller's list, which ends with the calling expression, so a logger
    // that keeps arguments must copy them.
    Forward([&](AbstractLogger& l) { l.InfoFormat(m, std::span<const std::string>(a.begin(), a.size())); });
}
void Log::Error(std::string_view m) { Forward([&](AbstractLogger& l) { l.Error(m); }); }
void Log::ErrorFormat(std::string_view m, std::initializer_list<std::string> a) {
    Forward([&](AbstractLogger& l) { l.ErrorFormat(m, std::span<const std::string>(a.begin(), a.size())); });
}
void Log::Warning(std::string_view m) { Forward([&](AbstractLogger& l) { l.Warning(m); }); }
void Log::WarningFormat(std::string_view m, std::initializer_list<std::string> a) {
    Forward([&](AbstractLogger& l) { l.WarningFormat(m, std::span<const std::string>(a.begin(), a.size())); });
}
// The condition is passed on even when it is true; what to do with it is left to the logger.
void Log::Assert(bool c, std::string_view m) { Forward([&](AbstractLogger& l) { l.Assert(c, m); }); }
void Log::AssertFormat(bool c, std::string_view m, std::initializer_list<std::string> a) {
    Forward([&](AbstractLogger& l) { l.AssertFormat(c, m, std::span<const std::string>(a.begin(), a.size())); });
}

NUVIK_STARTUP_PATH void EngineLogger::SetSink(Sink sink) {
    std::lock_guard lock(StateMutex());
    CurrentSink() = std::move(sink);
}

NUVIK_STARTUP_PATH void EngineLogger::Register() {
    // The sink is shared static state, not part of the logger, so SetSink works equally before or
    // after this call.
    Log::SetLoggerImpl(std::make_shared<EngineLogger>());
}

void EngineLogger::Info(std::string_view m) { Emit(LogLevel::Info, m); }
// The formatted temporary lives until Emit returns, which keeps the view passed to it valid.
void EngineLogger::InfoFormat(std::string_view m, std::span<const std::string> a) { Emit(LogLevel::Info, Formatted(m, a)); }
void EngineLogger::Error(std::string_view m) { Emit(LogLevel::Error, m); }
void EngineLogger::ErrorFormat(std::string_view m, std::span<const std::string> a) { Emit(LogLevel::Error, Formatted(m, a)); }
void EngineLogger::Warning(std::string_view m) { Emit(LogLevel::Warning, m); }
void EngineLogger::WarningFormat(std::string_view m, std::span<const std::string> a) {
    Emit(LogLevel::Warning, Formatted(m, a));
}

}  // namespace Nuvik::Localization::Logging
