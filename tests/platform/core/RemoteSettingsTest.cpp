#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/LoopbackServer.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/RemoteSettings.h"
#include "platform/core/TempFolder.h"

using Platform::RemoteSettings;
using PlatformTests::TempFolder;

namespace {

struct Completion {
    bool wasUpdatedFromServer;
    bool settingsChanged;
    int serverResponse;
    bool onCallingThread;
};

// A loopback server whose answer each test sets.
class SettingsServer {
public:
    SettingsServer() {
        _server.Routes().Get("/settings", [this](const httplib::Request&, httplib::Response& response) {
            response.status = _status;
            response.set_content(_body, "application/json");
        });
    }
    void Answer(int status, std::string body) {
        _status = status;
        _body = std::move(body);
    }
    [[nodiscard]] std::string Url() const { return _server.Url("/settings"); }

private:
    PlatformTests::LoopbackServer _server;
    int _status = 200;
    std::string _body = "{}";
};

class RemoteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetEchoToStderr(false);
        Platform::MainThreadQueue::Clear();
        RemoteSettings::Reset();
        Platform::DataFolder::SetRoot(_data.Path());
        const auto mainThread = std::this_thread::get_id();
        (void)RemoteSettings::AddFetchCompletedListener([this, mainThread](bool updated, bool changed,
                                                                           int response) {
            _completion = Completion{updated, changed, response, std::this_thread::get_id() == mainThread};
        });
    }
    void TearDown() override {
        RemoteSettings::Reset();
        Platform::DataFolder::SetRoot({});
    }

    // Fetches and plays the frame loop's part: drain the main-thread queue until the completion arrives.
    Completion FetchAndWait() {
        _completion.reset();
        RemoteSettings::Fetch();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!_completion && std::chrono::steady_clock::now() < deadline) {
            Platform::MainThreadQueue::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(_completion.has_value()) << "the fetch never completed";
        return _completion.value_or(Completion{});
    }

    TempFolder _data;
    std::optional<Completion> _completion;
};

}  // namespace

TEST_F(RemoteSettingsTest, ASuccessfulFetchUpdatesCachesAndCompletesOnTheMainThread) {
    SettingsServer server;
    server.Answer(
        200, R"({"StartupMessageId": 5, "StartupMessageMode": 1, "StartupMessage_en": "Hello\\nthere"})");
    RemoteSettings::SetSource(server.Url());
    EXPECT_EQ(RemoteSettings::GetInt("StartupMessageId"), 0);  // nothing before the fetch completes

    const auto first = FetchAndWait();
    EXPECT_TRUE(first.wasUpdatedFromServer);
    EXPECT_TRUE(first.settingsChanged);
    EXPECT_EQ(first.serverResponse, 200);
    EXPECT_TRUE(first.onCallingThread);
    EXPECT_EQ(RemoteSettings::GetInt("StartupMessageId"), 5);
    EXPECT_EQ(RemoteSettings::GetString("StartupMessage_en"), "Hello\\nthere");
    EXPECT_EQ(nlohmann::json::parse(_data.Read(RemoteSettings::CacheFileName))["StartupMessageMode"], 1);

    const auto again = FetchAndWait();
    EXPECT_TRUE(again.wasUpdatedFromServer);
    EXPECT_FALSE(again.settingsChanged);
}

TEST_F(RemoteSettingsTest, FailedFetchesCompleteWithTheCachedValues) {
    SettingsServer server;
    server.Answer(200, R"({"StartupMessageId": 3})");
    RemoteSettings::SetSource(server.Url());
    ASSERT_TRUE(FetchAndWait().wasUpdatedFromServer);

    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string url;
        int expectedResponse;
    };
    const std::string down =
        "http://127.0.0.1:" + std::to_string(PlatformTests::ClosedLoopbackPort()) + "/settings";
    const Case cases[] = {
        {"not found", 404, "{}", server.Url(), 404},
        {"server error", 500, "{}", server.Url(), 500},
        {"bad JSON", 200, R"({"StartupMessageId": )", server.Url(), RemoteSettings::ResponseInvalid},
        {"not an object", 200, "[1, 2]", server.Url(), RemoteSettings::ResponseInvalid},
        {"too large", 200, std::string(RemoteSettings::MaxResponseBytes + 1, ' '), server.Url(),
         RemoteSettings::ResponseInvalid},
        {"server down", 200, "{}", down, RemoteSettings::ResponseUnreachable},
    };
    for (const auto& c : cases) {
        server.Answer(c.status, c.body);
        RemoteSettings::SetSource(c.url);
        const auto completion = FetchAndWait();
        EXPECT_FALSE(completion.wasUpdatedFromServer) << c.what;
        EXPECT_FALSE(completion.settingsChanged) << c.what;
        EXPECT_EQ(completion.serverResponse, c.expectedResponse) << c.what;
        EXPECT_EQ(RemoteSettings::GetInt("StartupMessageId"), 3) << c.what;
    }
    EXPECT_EQ(nlohmann::json::parse(_data.Read(RemoteSettings::CacheFileName)),
              (nlohmann::json{{"StartupMessageId", 3}}));
}

TEST_F(RemoteSettingsTest, TheCacheServesTheNextRunWithoutASource) {
    _data.Write(RemoteSettings::CacheFileName, R"({"StartupMessageId": 9, "StartupMessage_": "cached"})");
    const auto completion = FetchAndWait();
    EXPECT_FALSE(completion.wasUpdatedFromServer);
    EXPECT_FALSE(completion.settingsChanged);
    EXPECT_EQ(completion.serverResponse, RemoteSettings::ResponseNoSource);
    EXPECT_EQ(RemoteSettings::GetInt("StartupMessageId"), 9);
    EXPECT_EQ(RemoteSettings::GetString("StartupMessage_"), "cached");
}

TEST_F(RemoteSettingsTest, AFileSourceWorksLikeAServer) {
    const auto file =
        _data.Write("remote.json", R"({"StartupMessageMode": 2, "StartupMessage_fr": "Bonjour"})");
    RemoteSettings::SetSource(file.string());
    const auto completion = FetchAndWait();
    EXPECT_TRUE(completion.wasUpdatedFromServer);
    EXPECT_TRUE(completion.settingsChanged);
    EXPECT_EQ(completion.serverResponse, RemoteSettings::ResponseOk);
    EXPECT_EQ(RemoteSettings::GetInt("StartupMessageMode"), 2);

    RemoteSettings::SetSource((_data / "missing.json").string());
    const auto missing = FetchAndWait();
    EXPECT_FALSE(missing.wasUpdatedFromServer);
    EXPECT_EQ(missing.serverResponse, RemoteSettings::ResponseUnreachable);
    EXPECT_EQ(RemoteSettings::GetString("StartupMessage_fr"), "Bonjour");
}

TEST_F(RemoteSettingsTest, KeepsIntegersAndStringsApartAndSkipsOtherKinds) {
    const auto file = _data.Write("remote.json", R"({"id": 7, "text": "7", "ratio": 0.5, "flag": true,
        "nested": {"a": 1}, "huge": 4294967296, "min": -2147483648})");
    RemoteSettings::SetSource(file.string());
    ASSERT_TRUE(FetchAndWait().wasUpdatedFromServer);
    EXPECT_EQ(RemoteSettings::GetInt("id"), 7);
    EXPECT_EQ(RemoteSettings::GetString("id", "none"), "none");
    EXPECT_EQ(RemoteSettings::GetString("text"), "7");
    EXPECT_EQ(RemoteSettings::GetInt("text", -1), -1);
    EXPECT_EQ(RemoteSettings::GetInt("min"), -2147483647 - 1);
    for (const char* skipped : {"ratio", "flag", "nested", "huge"})
        EXPECT_FALSE(RemoteSettings::HasKey(skipped)) << skipped;
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Warning,
                                        "REMOTE: key 'ratio' from " + file.string() +
                                            " is neither a 32-bit integer nor a string -> ignored"));
}

TEST_F(RemoteSettingsTest, RemovedListenersAreNotCalled) {
    int calls = 0;
    const auto token = RemoteSettings::AddFetchCompletedListener([&](bool, bool, int) { ++calls; });
    (void)FetchAndWait();
    RemoteSettings::RemoveFetchCompletedListener(token);
    (void)FetchAndWait();
    EXPECT_EQ(calls, 1);
}
