// Analytics: custom events with named numbers, appended as one JSON line each to analytics.jsonl in
// the data folder: {"event": name, "time": ISO-8601 UTC, "params": {...}}. A number keeps the type it
// was sent with: integers are JSON integers, floats JSON numbers with a fraction or exponent (2.0). When an
// endpoint is set, each line is also POSTed there by a background worker; a failed post is logged and the
// line stays in the file. Depends on nlohmann-json, HttpRequest, WorkerPool, DataFolder and the log.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

// Process-wide analytics sink; thread-safe.
class Analytics {
public:
    // One boxed number: a 32- or 64-bit integer, or a 32- or 64-bit float. A float is written in its
    // shortest decimal form (0.1f as 0.1), NaN and infinities as null.
    using Value = std::variant<std::int32_t, std::int64_t, float, double>;
    // Parameters in the order they are written.
    using Parameters = std::vector<std::pair<std::string, Value>>;

    // Appends the event to the file (and queues its upload). False when the file could not be written
    // (logged). Throws std::invalid_argument for an empty name (a programmer error).
    static bool CustomEvent(std::string_view name, const Parameters& parameters);
    // Untyped numbers, written sorted by name: whole numbers without a fraction, NaN as null.
    static bool CustomEvent(std::string_view name, const std::map<std::string, double>& parameters);

    // "" (file only), or an http:// or https:// URL; throws std::invalid_argument for anything else.
    static void SetEndpoint(std::string url);
    [[nodiscard]] static std::string Endpoint();

    // Waits until every upload queued so far has been tried (engine shutdown, tests).
    static void Flush();

    // The event's line as written to the file, without the line break.
    [[nodiscard]] static std::string FormatLine(std::string_view name, const Parameters& parameters);

    static constexpr const char* FileName = "analytics.jsonl";
};

}  // namespace Platform
