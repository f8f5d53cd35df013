// cpp-httplib client set-up shared by the services; see HttpRequest.h.
#include "platform/core/HttpRequest.h"

#include <httplib.h>

#include <optional>

namespace Platform {
namespace {

struct Target {
    std::string origin;  // scheme://host[:port]
    std::string path;    // from the first slash after the host, "/" when absent
};

Target Split(const std::string& url) {
    const auto hostStart = url.find("://") + 3;
    const auto pathStart = url.find('/', hostStart);
    if (pathStart == std::string::npos) return {url, "/"};
    return {url.substr(0, pathStart), url.substr(pathStart)};
}

// A client for the URL's origin, or the reason there is none.
std::optional<httplib::Client> MakeClient(const Target& target, HttpResult& result) {
    if (target.origin.size() <= target.origin.find("://") + 3) {
        result.error = "no host in URL";
        return std::nullopt;
    }
    std::optional<httplib::Client> client(std::in_place, target.origin);
    if (!client->is_valid()) {
        result.error = "unusable URL";
        return std::nullopt;
    }
    client->set_connection_timeout(HttpConnectTimeout, 0);
    client->set_read_timeout(HttpReadTimeout, 0);
    return client;
}

}  // namespace

bool IsHttpUrl(std::string_view text) {
    return text.starts_with("http://") || text.starts_with("https://");
}

HttpResult HttpGet(const std::string& url, std::size_t maxBodyBytes) {
    HttpResult result;
    const auto target = Split(url);
    auto client = MakeClient(target, result);
    if (!client) return result;
    const auto answer = client->Get(target.path, [&](const char* data, std::size_t length) {
        if (result.body.size() + length > maxBodyBytes) {
            result.tooLarge = true;
            return false;
        }
        result.body.append(data, length);
        return true;
    });
    if (result.tooLarge) {
        result.body.clear();
    } else if (!answer) {
        result.error = httplib::to_string(answer.error());
    } else {
        result.status = answer->status;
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
