// The library's logging seam: a logger receives information, warning and error lines and assertions.
// Format strings use positional fields ({0}, {1}); the arguments arrive already formatted as texts.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Nuvik::Localization::Logging {

// Receives the library's log lines.
class AbstractLogger {
public:
    virtual ~AbstractLogger() = default;
    virtual void Info(std::string_view message) = 0;
    virtual void InfoFormat(std::string_view message, std::span<const std::string> args) = 0;
    virtual void Error(std::string_view message) = 0;
    virtual void ErrorFormat(std::string_view message, std::span<const std::string> args) = 0;
    virtual void Warning(std::string_view message) = 0;
    virtual void WarningFormat(std::string_view message, std::span<const std::string> args) = 0;
    virtual void Assert(bool condition, std::string_view message) = 0;
    virtual void AssertFormat(bool condition, std::string_view message, std::span<const std::string> args) = 0;
};

}  // namespace Nuvik::Localization::Logging
