// The library's log: static operations forwarded to the installed logger. They take effect only in
// debug builds (NDEBUG not defined); in optimised builds every call does nothing.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "localization/logging/AbstractLogger.h"

namespace Nuvik::Localization::Logging {

// Static front of the current logger.
class Log {
public:
    [[nodiscard]] static std::shared_ptr<AbstractLogger> LoggerImpl();
    static void SetLoggerImpl(std::shared_ptr<AbstractLogger> logger);

    static void Info(std::string_view message);
    static void InfoFormat(std::string_view message, std::initializer_list<std::string> args);
    static void Error(std::string_view message);
    static void ErrorFormat(std::string_view message, std::initializer_list<std::string> args);
    static void Warning(std::string_view message);
    static void WarningFormat(std::string_view message, std::initializer_list<std::string> args);
    static void Assert(bool condition, std::string_view message);
    static void AssertFormat(bool condition, std::string_view message, std::initializer_list<std::string> args);

    // Whether the operations take effect in this build.
    static constexpr bool Enabled =
#ifdef NDEBUG
        false;
#else
        true;
#endif
};

}  // namespace Nuvik::Localization::Logging
