// The logger installed at start-up: writes information, warning and error lines to a sink (the host
// wires the engine log; the default sink is standard error) and ignores assertions.
#pragma once

#include <functional>
#include <string_view>

#include "localization/logging/AbstractLogger.h"

namespace Nuvik::Localization::Logging {

enum class LogLevel { Info, Warning, Error };

// A logger that forwards to one sink.
class EngineLogger : public AbstractLogger {
public:
    using Sink = std::function<void(LogLevel level, std::string_view line)>;

    // Where every EngineLogger writes; an empty sink restores standard error.
    static void SetSink(Sink sink);
    // Installs a new EngineLogger as Log's logger.
    static void Register();

    void Info(std::string_view message) override;
    void InfoFormat(std::string_view message, std::span<const std::string> args) override;
    void Error(std::string_view message) override;
    void ErrorFormat(std::string_view message, std::span<const std::string> args) override;
    void Warning(std::string_view message) override;
    void WarningFormat(std::string_view message, std::span<const std::string> args) override;
    void Assert(bool, std::string_view) override {}
    void AssertFormat(bool, std::string_view, std::span<const std::string>) override {}
};

}  // namespace Nuvik::Localization::Logging
