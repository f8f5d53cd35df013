// JSON-lines analytics file with optional upload; see Analytics.h.
#include "platform/core/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

#include "platform/core/DataFolder.h"
#include "platform/core/HttpRequest.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"

namespace Platform {
namespace {

constexpr double ExactIntegerLimit = 9007199254740992.0;  // 2^53: doubles above may not be whole numbers

struct AnalyticsState {
    // Uploads still queued at exit log from the worker while this state is destroyed; constructing the
    // log first makes it outlive this state.
    AnalyticsState() { (void)Log::Recent(); }

    std::mutex mutex;  // orders the file appends and guards the endpoint
    std::string endpoint;
    // One thread keeps uploads in event order. Declared last, so at exit it finishes before the rest goes.
    std::unique_ptr<WorkerPool> uploader;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char withMillis[40];
    std::snprintf(withMillis, sizeof withMillis, "%.*s.%03dZ", static_cast<int>(length), text,
                  static_cast<int>(millis));
    return withMillis;
}

// An untyped number: whole values as integers.
Analytics::Value UntypedValue(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < ExactIntegerLimit)
        return static_cast<std::int64_t>(value);
    return value;
}

// A float as the double with the same shortest decimal form, so 0.1f is written 0.1 rather than
// 0.10000000149011612.
double ShortestDouble(float value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

// Integers stay JSON integers; floats are JSON floats (nlohmann writes 2.0 for a whole double).
nlohmann::ordered_json NumberJson(const Analytics::Value& value) {
    return std::visit(
        [](auto number) -> nlohmann::ordered_json {
            using T = decltype(number);
            if constexpr (std::is_integral_v<T>) {
                return number;
            } else {
                if (!std::isfinite(number)) return nullptr;
                if constexpr (std::is_same_v<T, float>)
                    return ShortestDouble(number);
                else
                    return number;
            }
        },
        value);
}

// Appends the line with a single write() so that even another process appending to the file cannot
// interleave inside it.
bool AppendLine(const std::string& line, std::string_view name) {
    std::filesystem::path path;
    try {
        path = DataFolder::FilePath(Analytics::FileName);
    } catch (const std::exception& error) {
        Log::Error("ANALYTICS: " + std::string(error.what()) + " -> event '" + std::string(name) +
                   "' not recorded");
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    if (written) {
        const std::string withBreak = line + "\n";
        ssize_t n;
        do {
            n = ::write(fd, withBreak.data(), withBreak.size());
        } while (n < 0 && errno == EINTR);
        written = n == static_cast<ssize_t>(withBreak.size());
    }
    const int savedErrno = errno;
    if (fd >= 0) ::close(fd);
    if (!written) {
        Log::Error("ANALYTICS: cannot write " + path.string() + ": " + std::strerror(savedErrno) +
                   " -> event '" + std::string(name) + "' not recorded");
    }
    return written;
}

void Upload(const std::string& url, const std::string& line, const std::string& name) {
    const auto answer = HttpPost(url, line, "application/json");
    if (answer.status >= 200 && answer.status < 300) return;
    const std::string reason = answer.status == 0 ? answer.error : "status " + std::to_string(answer.status);
    Log::Warning("ANALYTICS: post of '" + name + "' to " + url + " failed: " + reason + " -> kept in " +
                 Analytics::FileName);
}

}  // namespace

std::string Analytics::FormatLine(std::string_view name, const Parameters& parameters) {
    auto params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = NumberJson(value);
    nlohmann::ordered_json line;
    line["event"] = name;
    line["time"] = UtcNow();
    line["params"] = std::move(params);
    // Replace invalid UTF-8 instead of throwing: a name from anywhere must never stop the game.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool Analytics::CustomEvent(std::string_view name, const Parameters& parameters) {
    if (name.empty()) throw std::invalid_argument("Analytics::CustomEvent needs an event name");
    const std::string line = FormatLine(name, parameters);
    auto& state = State();
    std::lock_guard lock(state.mutex);
    const bool written = AppendLine(line, name);
    if (!state.endpoint.empty()) {
        if (!state.uploader) state.uploader = std::make_unique<WorkerPool>(1);
        state.uploader->Run(
            [url = state.endpoint, line, eventName = std::string(name)] { Upload(url, line, eventName); });
    }
    return written;
}

bool Analytics::CustomEvent(std::string_view name, const std::map<std::string, double>& parameters) {
    Parameters typed;
    typed.reserve(parameters.size());
    for (const auto& [key, value] : parameters) typed.emplace_back(key, UntypedValue(value));
    return CustomEvent(name, typed);
}

void Analytics::SetEndpoint(std::string url) {
    if (!url.empty() && !IsHttpUrl(url)) {
        throw std::invalid_argument("analytics endpoint must be an http:// or https:// URL: '" + url + "'");
    }
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.endpoint = std::move(url);
}

std::string Analytics::Endpoint() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.endpoint;
}

void Analytics::Flush() {
    auto& state = State();
    OneShotSignal done;
    {
        std::lock_guard lock(state.mutex);
        if (!state.uploader) return;
        state.uploader->Run([&done] { done.Set(); });
    }
    done.Wait();
}

}  // namespace Platform
