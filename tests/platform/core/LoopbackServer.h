// An HTTP server on 127.0.0.1 at an ephemeral port, run on its own thread for one test (cpp-httplib),
// a server that accepts and then stalls, and a loopback port where nothing listens. Shared by the
// remote settings and analytics tests.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace PlatformTests {

class LoopbackServer {
public:
    // Register handlers on Routes() before the first request; they run on the server's threads.
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] httplib::Server& Routes() { return _server; }
    // "http://127.0.0.1:<port><path>"
    [[nodiscard]] std::string Url(const std::string& path) const;

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

// A TCP server on 127.0.0.1 that accepts every connection, reads what the client sends, and then never
// answers (Silent) or sends a valid 200 answer one byte per interval, from its status line on
// (TrickleHeaders) or after whole headers (TrickleBody); either way each read of the client succeeds
// well within any read timeout, while the whole answer would take minutes. Raw sockets, so the pace is
// exact; one thread, ended by the destructor.
class StallingServer {
public:
    enum class Mode { Silent, TrickleHeaders, TrickleBody };
    static constexpr std::chrono::milliseconds Interval{250};  // between two bytes

    explicit StallingServer(Mode mode);
    ~StallingServer();
    StallingServer(const StallingServer&) = delete;
    StallingServer& operator=(const StallingServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path) const;
    // True once a client has connected (and, for the second, has closed its connection again).
    [[nodiscard]] bool WaitForConnection(std::chrono::milliseconds timeout) const;
    [[nodiscard]] bool WaitForClientClose(std::chrono::milliseconds timeout) const;

private:
    void Serve();

    Mode _mode;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _accepted{0};
    std::atomic<int> _closedByClient{0};
    std::thread _thread;
};

// A port on 127.0.0.1 that was free a moment ago, so a connection to it is refused.
[[nodiscard]] int ClosedLoopbackPort();

}  // namespace PlatformTests
