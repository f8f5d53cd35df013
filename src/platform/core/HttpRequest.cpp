// cpp-httplib client set-up shared by the services; see HttpRequest.h.
//
// cpp-httplib bounds each read, not a whole answer: a server sending one byte just inside the read
// timeout keeps a request alive for ever. HttpGet therefore runs a guard beside the request that shuts
// the socket down at the deadline or on cancel, which wakes the client wherever it blocks, and looks
// the host name up on a detached thread, because getaddrinfo cannot be woken at all.
#include "platform/core/HttpRequest.h"

#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace Platform {
namespace {

using Clock = std::chrono::steady_clock;

struct Target {
    std::string origin;  // scheme://host[:port]
    std::string host;    // without brackets or port; "" when the URL has none
    std::string path;    // from the first slash after the host, "/" when absent
};

std::string HostOf(std::string_view origin) {
    const auto schemeEnd = origin.find("://");
    if (schemeEnd == std::string_view::npos) return "";
    origin.remove_prefix(schemeEnd + 3);
    if (origin.starts_with('[')) return std::string(origin.substr(1, origin.find(']') - 1));
    return std::string(origin.substr(0, origin.find(':')));
}

Target Split(const std::string& url) {
    const auto hostStart = url.find("://") + 3;
    const auto pathStart = url.find('/', hostStart);
    Target target{url, "", "/"};
    if (pathStart != std::string::npos) {
        target.origin = url.substr(0, pathStart);
        target.path = url.substr(pathStart);
    }
    target.host = HostOf(target.origin);
    return target;
}

// cpp-httplib writes with plain send(): a write after the peer closed, or after the guard below shut
// the socket down while the request was still going out (a cancelled fetch), raises SIGPIPE, whose
// default action ends the whole game. With it ignored the write fails with EPIPE and the request
// reports an error like any other network failure. A handler the program installed itself is kept.
void IgnoreBrokenPipes() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            signal(SIGPIPE, SIG_IGN);
        }
    });
}

// A client for the URL's origin, or the reason there is none.
std::optional<httplib::Client> MakeClient(const Target& target, HttpResult& result) {
    if (target.host.empty()) {
        result.error = "no host in URL";
        return std::nullopt;
    }
    IgnoreBrokenPipes();
    std::optional<httplib::Client> client(std::in_place, target.origin);
    if (!client->is_valid()) {
        result.error = "unusable URL";
        return std::nullopt;
    }
    client->set_connection_timeout(HttpConnectTimeout, 0);
    client->set_read_timeout(HttpReadTimeout, 0);
    return client;
}

// The numeric forms of an address list, each once, in the resolver's order.
std::vector<std::string> NumericAddresses(const addrinfo* list) {
    std::vector<std::string> addresses;
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        char text[NI_MAXHOST];
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) !=
            0)
            continue;
        if (std::find(addresses.begin(), addresses.end(), text) == addresses.end())
            addresses.emplace_back(text);
    }
    return addresses;
}

// One name lookup, shared by the caller and the lookup thread. The thread touches nothing else (no
// service, no log), so it may outlive the caller, and even run during the exit's static destruction,
// harmlessly: it ends whenever the system's resolver returns.
struct Lookup {
    std::mutex mutex;
    std::condition_variable_any finished;
    bool done = false;
    std::vector<std::string> addresses;
    std::string error;
};

void RunLookup(Lookup& lookup, const std::string& host, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* list = nullptr;
    const int code = getaddrinfo(host.c_str(), nullptr, &hints, &list);
    std::lock_guard lock(lookup.mutex);
    if (code != 0) {
        lookup.error = std::string("cannot resolve ") + host + ": " + gai_strerror(code);
    } else {
        lookup.addresses = NumericAddresses(list);
        freeaddrinfo(list);
        if (lookup.addresses.empty()) lookup.error = "no address for " + host;
    }
    lookup.done = true;
    lookup.finished.notify_all();
}

// The host's addresses, or nullopt with `error` set when the lookup failed, was cancelled or passed the
// deadline. A numeric host is read at once; a name is looked up on a detached thread.
std::optional<std::vector<std::string>> Resolve(const std::string& host, Clock::time_point deadline,
                                                std::stop_token cancel, std::string& error) {
    auto lookup = std::make_shared<Lookup>();
    RunLookup(*lookup, host, AI_NUMERICHOST);
    if (lookup->error.empty()) return lookup->addresses;
    lookup = std::make_shared<Lookup>();
    try {
        std::thread([lookup, host] { RunLookup(*lookup, host, 0); }).detach();
    } catch (const std::system_error& failure) {
        error = std::string("cannot start the name lookup: ") + failure.what();
        return std::nullopt;
    }
    std::unique_lock lock(lookup->mutex);
    if (!lookup->finished.wait_until(lock, cancel, deadline, [&] { return lookup->done; })) {
        error = cancel.stop_requested() ? "cancelled" : "name lookup of " + host + " timed out";
        return std::nullopt;
    }
    if (!lookup->error.empty()) {
        error = lookup->error;
        return std::nullopt;
    }
    return lookup->addresses;
}

// The socket of one GET as its guard sees it. Abandoning shuts the socket down, which wakes the client
// in a connect, a TLS handshake or a read. The exchange holds its own duplicate of the descriptor, so a
// shutdown can never reach a descriptor number that the client has closed and the process reused.
class Exchange {
public:
    Exchange() = default;
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    ~Exchange() {
        if (_socket >= 0) close(_socket);
    }

    // Called by the client for each socket it creates, before connecting it.
    void Adopt(int socket) {
        std::lock_guard lock(_mutex);
        if (_socket >= 0) close(_socket);
        _socket = fcntl(socket, F_DUPFD_CLOEXEC, 0);
        // A socket the guard could not stop, or one made after the end, is not used at all.
        if (_socket < 0 || _abandoned) shutdown(socket, SHUT_RDWR);
    }

    void Abandon() {
        std::lock_guard lock(_mutex);
        AbandonLocked();
    }

    // Runs on the guard thread: waits until Finish, and abandons the exchange at the deadline.
    void Guard(Clock::time_point deadline) {
        std::unique_lock lock(_mutex);
        if (!_changed.wait_until(lock, deadline, [this] { return _finished || _abandoned; })) {
            _timedOut = true;
            AbandonLocked();
        }
    }

    void Finish() {
        std::lock_guard lock(_mutex);
        _finished = true;
        _changed.notify_all();
    }

    [[nodiscard]] bool Abandoned() {
        std::lock_guard lock(_mutex);
        return _abandoned;
    }
    [[nodiscard]] bool TimedOut() {
        std::lock_guard lock(_mutex);
        return _timedOut;
    }

private:
    void AbandonLocked() {
        _abandoned = true;
        if (_socket >= 0) shutdown(_socket, SHUT_RDWR);
        _changed.notify_all();
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    int _socket = -1;
    bool _abandoned = false;
    bool _finished = false;
    bool _timedOut = false;
};

struct Attempt {
    HttpResult result;
    bool notConnected = false;  // the address refused or could not be reached: the next one may work
};

// One GET through one of the host's addresses; the Host header and TLS name stay the URL's.
Attempt GetFrom(const Target& target, const std::string& address, std::size_t maxBodyBytes,
                Clock::time_point deadline, Exchange& exchange) {
    Attempt attempt;
    auto& result = attempt.result;
    IgnoreBrokenPipes();
    httplib::Client client(target.origin);
    if (!client.is_valid()) {
        result.error = "unusable URL";
        return attempt;
    }
    client.set_hostname_addr_map({{target.host, address}});
    // Backstops only, a second past the deadline, so the guard's shutdown is always what ends a stall.
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()) +
                      std::chrono::seconds(1);
    client.set_connection_timeout(left);
    client.set_read_timeout(left);
    client.set_write_timeout(left);
    client.set_socket_options([&exchange](socket_t socket) { exchange.Adopt(socket); });
    const auto answer = client.Get(target.path, [&](const char* data, std::size_t length) {
        if (result.body.size() + length > maxBodyBytes) {
            result.tooLarge = true;
            return false;
        }
        result.body.append(data, length);
        return !exchange.Abandoned();
    });
    if (result.tooLarge) {
        result.body.clear();
    } else if (!answer) {
        result.error = httplib::to_string(answer.error());
        attempt.notConnected = answer.error() == httplib::Error::Connection;
    } else {
        result.status = answer->status;
    }
    return attempt;
}

}  // namespace

bool IsHttpUrl(std::string_view text) {
    return text.starts_with("http://") || text.starts_with("https://");
}

HttpResult HttpGet(const std::string& url, std::size_t maxBodyBytes, std::chrono::milliseconds limit,
                   std::stop_token cancel) {
    const auto deadline = Clock::now() + limit;
    HttpResult result;
    const auto target = Split(url);
    if (target.host.empty()) {
        result.error = "no host in URL";
        return result;
    }
    const auto addresses = Resolve(target.host, deadline, cancel, result.error);
    if (!addresses) return result;

    Exchange exchange;
    const std::stop_callback onCancel(cancel, [&exchange] { exchange.Abandon(); });
    std::thread guard;
    try {
        guard = std::thread([&exchange, deadline] { exchange.Guard(deadline); });
    } catch (const std::system_error& failure) {
        result.error = std::string("cannot start the request's guard: ") + failure.what();
        return result;
    }
    for (const auto& address : *addresses) {
        auto attempt = GetFrom(target, address, maxBodyBytes, deadline, exchange);
        result = std::move(attempt.result);
        if (!attempt.notConnected || exchange.Abandoned()) break;
    }
    exchange.Finish();
    guard.join();
    // An answer cut by the shutdown may look complete (one read until the end of the connection).
    if (exchange.Abandoned()) {
        result = HttpResult{};
        result.error = exchange.TimedOut() ? "no full answer within " + std::to_string(limit.count()) + " ms"
                                           : "cancelled";
    }
    return result;
}

HttpResult HttpPost(const std::string& url, const std::string& body, const std::string& contentType) {
    HttpResult result;
    const auto target = Split(url);
    auto client = MakeClient(target, result);
    if (!client) return result;
    const auto answer = client->Post(target.path, body, contentType);
    if (!answer) {
        result.error = httplib::to_string(answer.error());
    } else {
        result.status = answer->status;
        result.body = answer->body;
    }
    return result;
}

}  // namespace Platform
