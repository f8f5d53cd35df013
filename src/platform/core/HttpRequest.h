// One-shot HTTP requests for the services (remote settings download, analytics upload) over
// cpp-httplib, with bounded time and answer size. Blocking: call from a worker thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>

namespace Platform {

// The outcome of one request: an HTTP status with its body, or no answer and why.
struct HttpResult {
    int status = 0;  // HTTP status; 0 when no answer arrived
    std::string body;
    std::string error;      // why no answer arrived (connection refused, timeout, bad URL)
    bool tooLarge = false;  // the answer passed the size limit and was abandoned
};

// True for "http://…" and "https://…".
[[nodiscard]] bool IsHttpUrl(std::string_view text);

// The whole exchange (name lookup, connect, request, every byte of the answer) ends by `deadline`
// from the call, however slowly the server answers; a stop requested on `cancel` ends it at once. The
// name lookup, which the system cannot interrupt, runs on a thread of its own that nobody waits for.
[[nodiscard]] HttpResult HttpGet(const std::string& url, std::size_t maxBodyBytes,
                                 std::chrono::milliseconds deadline, std::stop_token cancel = {});
// Per-read timeouts only (HttpConnectTimeout, HttpReadTimeout).
[[nodiscard]] HttpResult HttpPost(const std::string& url, const std::string& body,
                                  const std::string& contentType);

inline constexpr int HttpConnectTimeout = 5;  // seconds
inline constexpr int HttpReadTimeout = 10;    // seconds

}  // namespace Platform
