// Analytics: custom events with named numbers, appended as one JSON line each to analytics.jsonl in
// the data folder: {"event": name, "time": ISO-8601 UTC, "params": {...}}. When an endpoint is set,
// each line is also POSTed there by a background worker; a failed post is logged and the line stays
// in the file. Depends on nlohmann-json, HttpRequest, WorkerPool, DataFolder and the log.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// Process-wide analytics sink; thread-safe.
class Analytics {
public:
    // Parameters in the order they are written.
    using Parameters = std::vector<std::pair<std::string, double>>;

    // Appends the event to the file (and queues its upload). False when the file could not be written
    // (logged). Whole numbers are written without a fraction, NaN and infinities as null.
    // Throws std::invalid_argument for an empty name (a programmer error).
    static bool CustomEvent(std::string_view name, const Parameters& parameters);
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
