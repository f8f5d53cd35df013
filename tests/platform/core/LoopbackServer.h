// An HTTP server on 127.0.0.1 at an ephemeral port, run on its own thread for one test (cpp-httplib),
// and a loopback port where nothing listens. Shared by the remote settings and analytics tests.
#pragma once

#include <httplib.h>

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

// A port on 127.0.0.1 that was free a moment ago, so a connection to it is refused.
[[nodiscard]] int ClosedLoopbackPort();

}  // namespace PlatformTests
