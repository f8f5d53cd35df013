// Loopback HTTP server fixture; see LoopbackServer.h.
#include "platform/core/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace PlatformTests {

LoopbackServer::LoopbackServer() {
    // Binding also listens, so requests made before the thread starts accepting simply wait.
    _port = _server.bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("cannot bind a loopback port");
    // listen_after_bind blocks while the server runs, so it gets a thread of its own, started only
    // once the port is known to be valid.
    _thread = std::thread([this] { _server.listen_after_bind(); });
}

LoopbackServer::~LoopbackServer() {
    // Must come before the join: the thread stays in listen_after_bind until the server is told to
    // stop.
    _server.stop();
    _thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

namespace {

// The answer a trickling server sends: a settings object that must never be taken, since it arrives
// far past any sound deadline.
std::string SlowHeaders(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nX-Padding: " + std::string(200, 'p') + "\r\n\r\n";
}
// The body is 239 bytes, so at one byte per 250 ms it alone takes about a minute.
const std::string kSlowBody = R"({"StartupMessageId": 99, "padding": ")" + std::string(200, 'p') + R"("})";

// One accepted client: sent is the index of the next byte of the answer, and an fd of -1 marks a
// connection that is closed and waits to be erased.
struct Connection {
    int fd;
    std::size_t sent = 0;
    std::chrono::steady_clock::time_point nextByte;
};

}  // namespace

// The port is left at 0 in the bind, so the system picks a free one, which getsockname then writes
// back into address.
StallingServer::StallingServer(Mode mode) : _mode(mode) {
    _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (_listener < 0 || bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(_listener, 16) != 0 ||
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on a loopback port");
    }
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { Serve(); });
}

StallingServer::~StallingServer() {
    _stop = true;
    _thread.join();
    // Closed after the join, because Serve polls and accepts on it until it sees _stop.
    close(_listener);
}

std::string StallingServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

// Looks every 5 ms at the count Serve keeps; with a timeout of zero it just reports the present
// state.
bool StallingServer::WaitForConnection(std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (_accepted == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return _accepted > 0;
}

bool StallingServer::WaitForClientClose(std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (_closedByClient == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return _closedByClient > 0;
}

// Polls every few milliseconds, so the destructor never waits long; a connection is read from whenever
// the client sends, and fed its next byte when due.
void StallingServer::Serve() {
    const std::string answer = SlowHeaders(kSlowBody) + kSlowBody;
    // Index of the first byte to trickle: the header length for TrickleBody, 0 otherwise.
    const std::size_t trickleFrom = _mode == Mode::TrickleBody ? answer.size() - kSlowBody.size() : 0;
    std::vector<Connection> connections;
    while (!_stop) {
        std::vector<pollfd> watched{{_listener, POLLIN, 0}};
        // Connection i sits at watched[i + 1], behind the listener; hence connections may not grow
        // or shrink until the loop over them is done.
        for (const auto& connection : connections) watched.push_back({connection.fd, POLLIN, 0});
        poll(watched.data(), watched.size(), 10);
        for (std::size_t i = 0; i < connections.size(); ++i) {
            auto& connection = connections[i];
            if (watched[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) {
                char discard[4096];
                const ssize_t got = recv(connection.fd, discard, sizeof discard, MSG_DONTWAIT);
                // A recv of 0 is the client's orderly close, and a hard error counts the same;
                // EAGAIN and EINTR leave the connection open.
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                    close(connection.fd);
                    connection.fd = -1;
                    ++_closedByClient;
                    continue;
                }
            }
            const auto now = std::chrono::steady_clock::now();
            // At most one byte goes out per pass, and the next is due a full Interval later.
            // MSG_NOSIGNAL keeps a client that has gone from raising SIGPIPE, which would end the
            // test process.
            if (_mode != Mode::Silent && connection.sent < answer.size() && now >= connection.nextByte) {
                (void)!send(connection.fd, answer.data() + connection.sent, 1, MSG_NOSIGNAL);
                ++connection.sent;
                connection.nextByte = now + Interval;
            }
        }
        if (watched[0].revents & POLLIN) {
            const int fd = accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                // The first trickleFrom bytes go out in one piece just below, so counting them as
                // sent makes the trickle start right after them.
                connections.push_back({fd, trickleFrom, std::chrono::steady_clock::now()});
                if (_mode != Mode::Silent) (void)!send(fd, answer.data(), trickleFrom, MSG_NOSIGNAL);
                ++_accepted;
            }
        }
        std::erase_if(connections, [](const Connection& connection) { return connection.fd < 0; });
    }
    for (const auto& connection : connections) close(connection.fd);
}

// Binds to port 0 to have the system choose a port, reads its number back and closes the socket
// without ever listening on it.
int ClosedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot find a free loopback port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace PlatformTests
